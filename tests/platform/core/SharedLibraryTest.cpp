/*
 * Checks how libraries are opened at run time, from single lookups to the moment the engine first
 * needs one. The first test asks SharedLibraries for calls and reads the reason it keeps for a
 * failure. The next two load whole tables through LoadLibraryCalls and count the start-up callback
 * in readyRuns, which both reset because they share it. The last test runs an engine with none of
 * the libraries mapped, uses one and looks at the process again. It skips itself if a library is
 * mapped already, so its cases tell something only when each has a process of its own.
 */
#include "platform/core/shared_library.hpp"

#include "platform/core/text.hpp"
#include "platform/engine/engine.hpp"
#include "platform/media/media_file.hpp"
#include "platform/net/net.hpp"

#include "../../support/AppFixture.hpp"
#include "../../support/LocalServer.hpp"
#include "../../support/SharedLibraries.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

// Declared so that a table can name it; no library defines it.
extern "C" int vantrel_absent_call();

namespace {

namespace fs = std::filesystem;
using testing_support::LibraryMapped;

// ---- Finding calls -------------------------------------------------------------------------------

struct Lookup {
    // The short name from the table, such as "c", not the soname "libc.so.6" that is opened for
    // it.
    const char* library;
    const char* call;
    bool found;
};

struct FindCase {
    const char* name;
    std::vector<LibrarySoname> libraries;
    // Asked in this order, which matters because a failed lookup affects those after it.
    std::vector<Lookup> lookups;
    std::string missing; // held by the reason, empty for none
};

// A failure sticks: once something is missing, later lookups fail too, and the reason still names
// the first thing. In the second case getpid is refused although libc itself can be opened,
// because the other library can't.
TEST(SharedLibraries, FindsCallsAndKeepsTheFirstThingMissing)
{
    const FindCase cases[] = {
        {"every library and call there",
         {{"c", "libc.so.6"}, {"z", "libz.so.1"}},
         {{"c", "getpid", true}, {"z", "zlibVersion", true}, {"c", "strlen", true}},
         ""},
        {"a soname that no library has; nothing is found after it",
         {{"c", "libc.so.6"}, {"absent", "libvantrel-absent.so.1"}},
         {{"c", "getpid", false}},
         "libvantrel-absent.so.1"},
        {"a call the library lacks; nothing is found after it",
         {{"c", "libc.so.6"}},
         {{"c", "getpid", true}, {"c", "vantrel_absent_call", false}, {"c", "strlen", false}},
         "libc has no vantrel_absent_call"},
        {"a call asked of a library the table does not open",
         {{"c", "libc.so.6"}},
         {{"z", "zlibVersion", false}},
         "libz has no zlibVersion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedLibraries found(c.libraries);
        for (const auto& lookup : c.lookups)
            EXPECT_EQ(found.Find(lookup.library, lookup.call) != nullptr, lookup.found) << lookup.call;
        // Searching for an empty text succeeds in whatever string is searched, so a case that
        // expects no reason needs this exact comparison.
        if (c.missing.empty())
            EXPECT_EQ(found.missing(), "");
        else
            EXPECT_NE(found.missing().find(c.missing), std::string::npos) << found.missing();
    }
}

// ---- Loading a table once ------------------------------------------------------------------------

#define PRESENT_CALLS(X) \
    X(c, getpid) \
    X(c, strlen)
// Each X(library, call) line becomes a member named after the call, which is how the test below
// can write first->strlen.
VANTREL_LIBRARY_CALLS(PresentCalls, PRESENT_CALLS);

// A table type of its own, because PresentCalls stays loaded after its first use and could not
// show a load without a start-up call.
#define QUIET_CALLS(X) X(c, getpid)
VANTREL_LIBRARY_CALLS(QuietCalls, QUIET_CALLS);

// The first call exists and the second does not, so the table could be half filled; it still has
// to be refused as a whole.
#define BROKEN_CALLS(X) \
    X(c, strlen) \
    X(c, vantrel_absent_call)
VANTREL_LIBRARY_CALLS(BrokenCalls, BROKEN_CALLS);

int readyRuns = 0;

template <class Calls>
const Calls* LoadFromLibc()
{
    // The two texts frame the log entry for a failed load: what could not be loaded, and what does
    // not work as a result. The callback captures nothing and so counts in a global.
    return LoadLibraryCalls<Calls>({{"c", "libc.so.6"}}, {"Test: libc", "nothing is measured"},
                                   [](const Calls&) { ++readyRuns; });
}

TEST(SharedLibraries, ACompleteTableIsLoadedOnceAndItsCallsWork)
{
    MemoryLogSink log;
    readyRuns = 0;
    const PresentCalls* first = LoadFromLibc<PresentCalls>();
    const PresentCalls* second = LoadFromLibc<PresentCalls>();
    ASSERT_NE(first, nullptr);
    // The same address twice and a single callback run show that the second request got the table
    // already loaded.
    EXPECT_EQ(second, first);
    EXPECT_EQ(readyRuns, 1);
    EXPECT_EQ(first->strlen("four"), 4u);
    // Compared with the call linked in the ordinary way, so a pointer to some other function would
    // show.
    EXPECT_EQ(first->getpid(), ::getpid());

    // A library without a start-up call.
    const QuietCalls* quiet = LoadLibraryCalls<QuietCalls>({{"c", "libc.so.6"}}, {"Test: libc", "nothing is measured"}, nullptr);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->getpid(), ::getpid());
    // The entry is printed only when the check fails, and then the list has at least one, so
    // reading the first is within bounds.
    EXPECT_TRUE(log.entries.empty()) << log.entries[0].text;
}

TEST(SharedLibraries, AnIncompleteTableIsNeverUsedAndLoggedOnce)
{
    MemoryLogSink log;
    readyRuns = 0;
    EXPECT_EQ(LoadFromLibc<BrokenCalls>(), nullptr);
    EXPECT_EQ(LoadFromLibc<BrokenCalls>(), nullptr);
    EXPECT_EQ(readyRuns, 0) << "a library's start-up call must not run on a table that cannot be used";
    // Two failed requests leave one entry: the failure is remembered, and asking again stays
    // silent.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Error);
    EXPECT_EQ(log.entries[0].text, "Test: libc cannot be loaded (libc has no vantrel_absent_call); nothing is measured");
}

// ---- What the engine loads on first use ----------------------------------------------------------

fs::path DataFile(const std::string& folder, const std::string& name)
{
    return fs::path(VANTREL_SOURCE_DIR) / "tests/data" / folder / name;
}

struct FirstUse {
    const char* name;
    std::vector<const char*> libraries;
    // Uses the library; returns what went wrong, empty for nothing.
    std::function<std::string(const std::string& serverUrl)> use;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const FirstUse& use, std::ostream* out) { *out << use.name; }

// Lets each use end in one expression: the message when the condition is false, an empty text when
// it holds.
std::string Unless(bool ok, const std::string& wrong) { return ok ? std::string() : wrong; }

class LoadedOnFirstUse : public testing::TestWithParam<FirstUse> {};

// The libraries and the dozens they bring with them are mapped by the first thing that needs them,
// not at start-up: an engine's frames without a web request, a sound's length or a video map none.
TEST_P(LoadedOnFirstUse, NoneIsMappedBeforeItsFirstUse)
{
    ASSERT_FALSE(testing_support::kLoadedOnUseMappedAtStart) << "one is linked, so mapped at every start-up";
    // A library mapped earlier in this process would make the check before the first use
    // meaningless, so the case is skipped rather than failed.
    if (LibraryMapped(testing_support::kLoadedOnUse))
        GTEST_SKIP() << "another test in this process has loaded one already";
    testing_support::LocalServer server;
    server.http.set_keep_alive_max_count(1); // a kept connection would hold the server's stop
    server.http.Get("/greeting", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    server.Start();

    Engine engine;
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_FALSE(LibraryMapped(testing_support::kLoadedOnUse)) << "frames that need none of them mapped one";

    // Created after the idle frames, so it holds only what the use itself logs.
    MemoryLogSink log;
    EXPECT_EQ(GetParam().use(server.Url("/greeting")), "");
    EXPECT_TRUE(LibraryMapped(GetParam().libraries));
    // Entries of lower levels are allowed; only an error fails the case.
    for (const auto& entry : log.entries)
        EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LoadedOnFirstUse,
    testing::Values(
        FirstUse{"WebRequest", {"libcurl"},
                 [](const std::string& url) {
                     auto request = WebRequest::Get(url);
                     request->Send();
                     WebRequests::PumpUntil([&] { return request->isDone(); }, 10);
                     // Whether the request is done is tested again, so one still pending after the
                     // pumping counts as a failure.
                     return Unless(request->isDone() && request->error().empty() && request->text() == "hello",
                                   "the GET failed: " + request->error());
                 }},
        FirstUse{"ContentLengthCheck", {"libcurl"},
                 [](const std::string& url) {
                     auto length = HttpClient::GetContentLength(url);
                     // The server's "hello" is 5 bytes long. The length is read only if the check
                     // succeeded.
                     return Unless(length.ok() && *length == 5, "the length check failed");
                 }},
        FirstUse{"SoundLengthFromFile", {"libsndfile"},
                 [](const std::string&) {
                     auto sound = ReadMediaInfo(DataFile("audio", "beep.wav"));
                     return Unless(sound.ok() && sound->samples == 4000, "beep.wav was not read as 4000 frames");
                 }},
        FirstUse{"SoundLengthFromBytes", {"libsndfile"},
                 [](const std::string&) {
                     // Hands over the file's contents instead of its path, so reading from memory
                     // is tried as a first use of its own.
                     auto sound = ReadMediaInfoFromBytes(testing_support::ReadText(DataFile("audio", "chime.ogg")));
                     return Unless(sound.ok() && sound->samples == 27563, "chime.ogg was not read as 27563 frames");
                 }},
        FirstUse{"VideoLength", {"libavformat", "libavcodec"},
                 [](const std::string&) {
                     auto video = ReadMediaInfo(DataFile("video", "colours.mp4"));
                     return Unless(video.ok() && video->hasVideo, "colours.mp4 was not read as a video");
                 }}),
    [](const testing::TestParamInfo<FirstUse>& info) { return std::string(info.param.name); });

} // namespace
