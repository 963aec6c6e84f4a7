/*
 * Writes a file by filling a temporary sibling and renaming it over the target, so that a reader
 * opening the target finds the old content or the new, not a half-written mix. The temporary's
 * name carries the writer's process id; the parser takes such names apart, and the sweep uses it
 * to remove those of other processes. `TemporarySibling` and `ParseTemporaryName` share one name
 * format and must change together.
 */
#include "platform/formats/files.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryMark = ".part-";

// An empty text is refused, so a name with a missing field does not parse.
bool AllOf(std::string_view text, bool (*accepted)(char))
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!accepted(c))
            return false;
    return true;
}

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
// Lower case only, as `%llx` prints it.
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f'); }

} // namespace

fs::path TemporarySibling(const fs::path& target)
{
    // The counter separates names within the process, across threads too; the salt separates
    // processes that happen to get the same id.
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    char suffix[64];
    // For process 412 with salt 9f3a, the first temporary of "save.json" is
    // "save.json.part-412-9f3a-0". The longest possible suffix fits the buffer.
    std::snprintf(suffix, sizeof suffix, ".part-%d-%llx-%llu", static_cast<int>(getpid()),
                  static_cast<unsigned long long>(salt), static_cast<unsigned long long>(counter++));
    fs::path temp = target;
    // Appended to the name itself, so the file stays in the target's folder and the rename does
    // not cross file systems.
    temp += suffix;
    return temp;
}

std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName)
{
    // The last mark counts, so a target whose own name holds the mark still parses. A mark at the
    // start would leave no target name.
    const auto mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view suffix = fileName.substr(mark + kTemporaryMark.size());
    const auto first = suffix.find('-');
    // A missing first dash carries over into `second`, so one check covers both.
    const auto second = first == std::string_view::npos ? first : suffix.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const std::string_view process = suffix.substr(0, first);
    // Eighteen digits always fit a `long long`, so `stoll` below cannot overflow.
    if (!AllOf(process, IsDecimal) || process.size() > 18 || !AllOf(suffix.substr(first + 1, second - first - 1), IsHex) ||
        !AllOf(suffix.substr(second + 1), IsDecimal))
        return std::nullopt;
    return TemporaryName{std::string(fileName.substr(0, mark)), std::stoll(std::string(process))};
}

bool IsTemporaryOf(const fs::path& candidate, const fs::path& target)
{
    const auto name = ParseTemporaryName(candidate.filename().string());
    // Folders are compared as written, so "a/x" and "./a/x" do not match.
    return name && name->target == target.filename().string() && candidate.parent_path() == target.parent_path();
}

std::size_t SweepLeftoverTemporaries(const fs::path& folder, Subfolders subfolders)
{
    const long long self = getpid();
    // Collected first and removed afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> leftovers;
    auto consider = [&](const fs::directory_entry& entry) {
        const auto name = ParseTemporaryName(entry.path().filename().string());
        std::error_code kind;
        // This process's own temporaries may be in use by another thread. Links are ruled out
        // separately because `is_regular_file` follows them.
        if (name && name->process != self && !entry.is_symlink(kind) && entry.is_regular_file(kind))
            leftovers.push_back(entry.path());
    };
    std::error_code ec;
    if (subfolders == Subfolders::Included) {
        // An error ends the walk, but what was found until then is still removed; a missing folder
        // gives zero.
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            consider(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            consider(*it);
    }
    std::size_t removed = 0;
    for (const fs::path& leftover : leftovers) {
        std::error_code ignored;
        removed += fs::remove(leftover, ignored) ? 1 : 0;
    }
    return removed;
}

namespace {

// What kind of entry other than a regular file `target` names ("a named pipe"), none when it is a
// regular file or names nothing. A rename would replace a device node, a pipe, a socket, a folder
// or a symbolic link with our file, and a link would lose what it points at for the app and the
// user alike, so such a target is never written.
std::optional<std::string> NonRegularKind(const fs::path& target)
{
    struct stat entry{};
    // `lstat` looks at a link itself instead of what it points at.
    if (::lstat(target.c_str(), &entry) != 0 || S_ISREG(entry.st_mode))
        return std::nullopt;
    if (S_ISFIFO(entry.st_mode))
        return "a named pipe";
    if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode))
        return "a device";
    if (S_ISSOCK(entry.st_mode))
        return "a socket";
    if (S_ISDIR(entry.st_mode))
        return "a folder";
    if (S_ISLNK(entry.st_mode))
        return "a symbolic link";
    return "an entry of another kind";
}

Result<void> RefuseNonRegular(const fs::path& target)
{
    if (auto kind = NonRegularKind(target))
        return MakeError("cannot write " + target.string() + ": it is " + *kind + ", not a regular file");
    return {};
}

} // namespace

Result<void> WriteFileAtomic(const fs::path& target, std::span<const uint8_t> bytes)
{
    if (auto refused = RefuseNonRegular(target); !refused)
        return refused;
    fs::path temp = TemporarySibling(target);
    // `O_EXCL` makes the open fail if the name is already taken, instead of writing into that
    // file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return MakeError("cannot write " + target.string() + ": " + std::strerror(errno));
    size_t written = 0;
    // `write` may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal came before anything was written; the same range is tried again.
            if (errno == EINTR)
                continue;
            // Copied first, since `close` and `unlink` may overwrite `errno`.
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return MakeError("cannot write " + target.string() + ": " + why);
        }
        written += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // Asked again just before the rename: the target may have been made while we wrote.
    if (auto refused = RefuseNonRegular(target); !refused) {
        ::unlink(temp.c_str());
        return refused;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return MakeError("cannot replace " + target.string() + ": " + why);
    }
    return {};
}

Result<void> WriteFileAtomic(const fs::path& target, std::string_view text)
{
    return WriteFileAtomic(target, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Result<std::vector<uint8_t>> ReadFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return MakeError("cannot read " + file.string());
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace engine
