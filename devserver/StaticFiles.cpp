#include "devserver/StaticFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>

namespace devserver {

engine::Result<StaticMount> MakeStaticMount(const StaticOption& option)
{
    std::string prefix = option.prefix;
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    std::error_code error;
    auto root = std::filesystem::canonical(option.dir, error);
    if (error)
        return engine::MakeError("static folder '" + option.dir + "' for '" + option.prefix + "': " + error.message());
    if (!std::filesystem::is_directory(root, error))
        return engine::MakeError("static folder '" + option.dir + "' for '" + option.prefix + "' is not a folder");
    return StaticMount{std::move(prefix), std::move(root), option.mode};
}

namespace {

// True when `path` is `root` or lies below it; both are canonical.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p)
            return false;
    }
    return true;
}

StaticLookup Resolve(const StaticMount& mount, std::string_view relative)
{
    using Kind = StaticLookup::Kind;
    if (relative.find('\0') != std::string_view::npos)
        return {Kind::BadRequest, &mount, {}};
    if (relative.empty())
        return {Kind::NotFound, &mount, {}};
    std::filesystem::path file = mount.root;
    while (true) {
        auto slash = relative.find('/');
        std::string_view segment = relative.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..")
            return {Kind::BadRequest, &mount, {}};
        file /= std::string(segment);
        if (slash == std::string_view::npos)
            break;
        relative.remove_prefix(slash + 1);
    }
    std::error_code error;
    auto canonical = std::filesystem::canonical(file, error);
    if (error || !IsInside(mount.root, canonical) || !std::filesystem::is_regular_file(canonical, error))
        return {Kind::NotFound, &mount, {}};
    return {Kind::Found, &mount, std::move(canonical)};
}

// An open file shared by the provider and its releaser; the provider is copied around by the server.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd), buffer_(64 * 1024) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { ::close(fd_); }

    // Reads the next chunk at `offset` (at most `limit` bytes) into the sink. 0 bytes means the end.
    ssize_t Send(size_t offset, size_t limit, httplib::DataSink& sink)
    {
        size_t wanted = std::min(limit, buffer_.size());
        ssize_t count;
        do {
            count = ::pread(fd_, buffer_.data(), wanted, static_cast<off_t>(offset));
        } while (count < 0 && errno == EINTR);
        if (count > 0 && !sink.write(buffer_.data(), static_cast<size_t>(count)))
            return -1;
        return count;
    }

private:
    int fd_;
    std::vector<char> buffer_;
};

} // namespace

StaticLookup LookUpStatic(const std::vector<StaticMount>& mounts, std::string_view urlPath)
{
    const StaticMount* best = nullptr;
    for (const auto& mount : mounts) {
        bool matches = urlPath.size() > mount.prefix.size() && urlPath.starts_with(mount.prefix)
            && urlPath[mount.prefix.size()] == '/';
        bool exact = urlPath == mount.prefix || (mount.prefix.empty() && urlPath == "/");
        if ((matches || exact) && (!best || mount.prefix.size() > best->prefix.size()))
            best = &mount;
    }
    if (!best)
        return {};
    if (urlPath.size() <= best->prefix.size() + 1)
        return {StaticLookup::Kind::NotFound, best, {}};
    return Resolve(*best, urlPath.substr(best->prefix.size() + 1));
}

httplib::Ranges SatisfiableRanges(const httplib::Ranges& requested, std::uintmax_t size)
{
    httplib::Ranges satisfiable;
    if (size == 0)
        return satisfiable;
    auto last = static_cast<ssize_t>(size - 1);
    for (auto [first, end] : requested) {
        if (first < 0) {
            // A suffix: the last `end` bytes.
            if (end <= 0)
                continue;
            satisfiable.emplace_back(end > last ? 0 : last + 1 - end, last);
        } else if (first <= last) {
            satisfiable.emplace_back(first, end < 0 || end > last ? last : end);
        }
    }
    return satisfiable;
}

bool ServeFile(const std::filesystem::path& file, LengthMode mode, const std::atomic<bool>& stopping,
    httplib::Ranges& ranges, httplib::Response& response)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto open = std::make_shared<OpenFile>(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    constexpr const char* kType = "application/octet-stream";

    if (mode == LengthMode::Known && !ranges.empty()) {
        ranges = SatisfiableRanges(ranges, static_cast<std::uintmax_t>(info.st_size));
        if (ranges.empty()) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(info.st_size));
            return true;
        }
    }
    if (mode == LengthMode::Known) {
        // The size is taken from the opened file, so the header and the bytes sent agree even when the
        // file is replaced meanwhile. A file cut short while it is sent drops the connection.
        response.set_content_provider(static_cast<size_t>(info.st_size), kType,
            [open, &stopping](size_t offset, size_t length, httplib::DataSink& sink) {
                return !stopping && open->Send(offset, length, sink) > 0;
            });
    } else {
        ranges.clear();
        response.set_chunked_content_provider(kType, [open, &stopping](size_t offset, httplib::DataSink& sink) {
            if (stopping)
                return false;
            ssize_t count = open->Send(offset, SIZE_MAX, sink);
            if (count == 0)
                sink.done();
            return count >= 0;
        });
    }
    return true;
}

} // namespace devserver
