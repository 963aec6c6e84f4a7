#include "platform/formats/files.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

fs::path TemporarySibling(const fs::path& target)
{
    static std::atomic<uint64_t> counter{0};
    static const uint64_t salt = std::random_device{}();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".part-%d-%llx-%llu", static_cast<int>(getpid()),
                  static_cast<unsigned long long>(salt), static_cast<unsigned long long>(counter++));
    fs::path temp = target;
    temp += suffix;
    return temp;
}

Result<void> WriteFileAtomic(const fs::path& target, std::span<const uint8_t> bytes)
{
    fs::path temp = TemporarySibling(target);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return MakeError("cannot write " + target.string() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return MakeError("cannot write " + target.string() + ": " + why);
        }
        written += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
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
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace engine
