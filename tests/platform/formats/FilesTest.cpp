/*
 * Tests the names given to temporary files, the sweep that removes those of other processes,
 * whole-file writes and the repair of broken UTF-8. The sweep and write tests work on disk: each
 * uses a folder with the process id in its name, clears it first so that remains of a stopped run
 * cannot upset the counts, and removes it at the end. TemporarySibling links the first two parts,
 * since the names it makes are the ones the parser must recognise and the sweep must judge.
 */
#include "platform/formats/files.hpp"
#include "platform/formats/utf8.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file)
{
    // A file that cannot be opened reads as an empty text, so a missing file shows up as a failed
    // comparison and not as an exception.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many entries a folder holds: a temporary left behind would be one more.
size_t Entries(const fs::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

TEST(TemporaryNames, SiblingsNameTheirTargetAndOnlyWellFormedSuffixesCount)
{
    // These paths are never created: making and parsing a temporary name is checked on the names
    // alone.
    const fs::path target = "/data/persistent/ม 1/A_Android.bundle3d";
    const fs::path temporary = TemporarySibling(target);
    EXPECT_EQ(temporary.parent_path(), target.parent_path());
    EXPECT_TRUE(IsTemporaryOf(temporary, target));
    // A second name for the same target differs from the first, so two writes of one process do
    // not share a temporary.
    EXPECT_NE(TemporarySibling(target), temporary);
    const auto parsed = ParseTemporaryName(temporary.filename().string());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->target, "A_Android.bundle3d");
    EXPECT_EQ(parsed->process, static_cast<long long>(getpid()));

    // The shorter target is a prefix of the real one, so matching the start of the name is not
    // enough; the folder has to match as well.
    EXPECT_FALSE(IsTemporaryOf(temporary, target.parent_path() / "A_Android.bundle3"));
    EXPECT_FALSE(IsTemporaryOf(fs::path("/elsewhere") / temporary.filename(), target));

    struct Case {
        const char* name;
        bool temporary;
    };
    // An accepted name has a non-empty target, then ".part-", a process number, a hexadecimal
    // field and a final number, with nothing after it. The last ".part-" is the one that counts:
    // in the second case it leaves process 7 and the target "a.part-1-b".
    const Case cases[] = {
        {"prefs.json.part-12-ab3f-0", true},
        {"a.part-1-b.part-7-ff-12", true}, // a temporary of "a.part-1-b"
        {"A_Android.bundle3d.Ab12Cd.part", false},
        {".part-1-ab-0", false},
        {"prefs.json.part-", false},
        {"prefs.json.part-12-ab3f", false},
        {"prefs.json.part-12-XY-0", false},
        {"prefs.json.part--ab-0", false},
        {"prefs.json.part-12-ab-0x", false},
        {"prefs.json", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTemporaryName(c.name).has_value(), c.temporary) << c.name;
}

TEST(TemporaryNames, SweepRemovesOnlyLeftoversOfOtherProcesses)
{
    const fs::path folder = fs::temp_directory_path() / ("vantrel-sweep-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "deep");
    // The stream is a temporary object, so the file is closed and on disk when the statement ends.
    auto put = [&](const fs::path& relative) { std::ofstream(folder / relative) << "x"; };
    put("prefs.json");
    put("prefs.json.part-1-ab-0");
    put("deep/set.dat.part-1-ab-3");
    put("notes.part-of-it");
    const fs::path own = TemporarySibling(folder / "device-id");
    put(own.filename());
    // A folder whose name has the form of a temporary must survive, even in the sweep that enters
    // subfolders.
    fs::create_directories(folder / "folder.part-1-ab-0");

    // The order of the two sweeps gives the counts: the first removes the leftover at the top and
    // passes over "deep", so one is left for the second.
    EXPECT_EQ(SweepLeftoverTemporaries(folder, Subfolders::Excluded), 1u);
    EXPECT_TRUE(fs::exists(folder / "deep/set.dat.part-1-ab-3"));
    EXPECT_EQ(SweepLeftoverTemporaries(folder, Subfolders::Included), 1u);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.part-1-ab-0"));
    EXPECT_FALSE(fs::exists(folder / "deep/set.dat.part-1-ab-3"));
    // A write of this process may still be going; names that only look alike are not temporaries.
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists(folder / "prefs.json"));
    EXPECT_TRUE(fs::exists(folder / "notes.part-of-it"));
    EXPECT_TRUE(fs::is_directory(folder / "folder.part-1-ab-0"));
    EXPECT_EQ(SweepLeftoverTemporaries(folder / "missing", Subfolders::Included), 0u);
    fs::remove_all(folder);
}

TEST(AtomicWrites, AWriteReplacesAFileWholeOrLeavesIt)
{
    const fs::path folder = fs::temp_directory_path() / ("vantrel-files-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "M1.fun";
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("first")).ok());
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("second")).ok());
    EXPECT_EQ(Text(target), "second");
    // A target whose folder is missing fails as a value and leaves nothing behind.
    EXPECT_FALSE(WriteFileAtomic(folder / "missing" / "x", std::string_view("y")).ok());
    EXPECT_EQ(Entries(folder), 1u);
    fs::remove_all(folder);
}

TEST(AtomicWrites, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs)
{
    const fs::path folder = fs::temp_directory_path() / ("vantrel-nodes-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    // Opening a named pipe for writing normally waits for a reader, so a write that did not refuse
    // it first could hang this test.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    std::ofstream(folder / "kept.png") << "kept";
    fs::create_symlink(folder / "pipe", folder / "link-to-pipe");
    fs::create_symlink(folder / "kept.png", folder / "link-to-file");
    struct Case {
        const char* name;
        fs::file_type type;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", fs::file_type::fifo, "a named pipe"},
        {"folder", fs::file_type::directory, "a folder"},
        {"link-to-pipe", fs::file_type::symlink, "a symbolic link"},
        {"link-to-file", fs::file_type::symlink, "a symbolic link"},
    };
    for (const Case& c : cases) {
        const fs::path target = folder / c.name;
        auto written = WriteFileAtomic(target, std::string_view("png"));
        ASSERT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.error().message.find(c.reason), std::string::npos) << written.error().message;
        // symlink_status looks at the link itself, where status would report what it points at.
        EXPECT_EQ(fs::symlink_status(target).type(), c.type) << c.name;
    }
    // What the links point at is untouched, and no temporary is left beside the refused targets.
    EXPECT_EQ(Text(folder / "kept.png"), "kept");
    EXPECT_EQ(fs::status(folder / "pipe").type(), fs::file_type::fifo);
    // The five are the folder, the pipe, the kept file and the two links.
    EXPECT_EQ(Entries(folder), 5u);
    fs::remove_all(folder);
}

TEST(Utf8Repair, EachMaximalInvalidSubsequenceBecomesOneReplacement)
{
    const std::string r(kReplacementCharacter);
    struct Case {
        std::string in;
        std::string out;
    };
    // The number of replacements depends on how far a sequence was still possible. E0 B8 begins a
    // valid three-byte character, so both bytes become one replacement; after ED the byte A0 is
    // not allowed, so ED, A0 and 80 are replaced one by one. The last case gives its length, as
    // the zero byte would otherwise end the literal.
    const Case cases[] = {
        {"plain ก", "plain ก"},
        {"\xE0\xB8", r},                    // cut short at the end
        {"\xE0\xB8" "a", r + "a"},         // the breaking byte starts the next sequence
        {"\xC0\xAF", r + r},               // overlong lead byte, then a lone continuation
        {"\xED\xA0\x80", r + r + r},       // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairUtf8(c.in), c.out);
}

} // namespace
} // namespace engine
