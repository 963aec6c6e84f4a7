// Files served under URL prefixes, standing in for the content server. A file is streamed in chunks
// from disk, so a bundle of hundreds of megabytes never sits in memory; its size goes into the
// Content-Length that the app compares with its local copy, unless the prefix is configured without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>

#include "devserver/Options.hpp"
#include "platform/core/result.hpp"

namespace devserver {

struct StaticMount {
    std::string prefix; // without a trailing "/"; empty for the root
    std::filesystem::path root; // canonical
    LengthMode mode = LengthMode::Known;
};

engine::Result<StaticMount> MakeStaticMount(const StaticOption& option);

// Where a URL path leads among the mounts.
struct StaticLookup {
    enum class Kind { NotMine, Found, BadRequest, NotFound };
    Kind kind = Kind::NotMine;
    const StaticMount* mount = nullptr;
    std::filesystem::path file;
};

// Maps an already percent-decoded URL path to a regular file inside one of the mounts (the longest
// matching prefix). Paths with NUL bytes, empty segments (so no absolute paths) or "." and ".."
// segments are bad requests; a path that resolves outside its folder, also through a symbolic link,
// is not found.
StaticLookup LookUpStatic(const std::vector<StaticMount>& mounts, std::string_view urlPath);

// The parts of a file of `size` bytes that the requested ranges cover, each as (first, last) byte
// offsets: open ends and suffixes are resolved, ends past the file are cut to its last byte, and
// ranges that start past it, like empty suffixes, are left out. Empty when none of them is satisfiable.
httplib::Ranges SatisfiableRanges(const httplib::Ranges& requested, std::uintmax_t size);

// Fills the response with a provider that reads the file in chunks while it is sent. The provider gives
// up (and the connection is dropped) once `stopping` is set, so a long download does not hold up a stop.
// `ranges` are the request's; they are replaced by the satisfiable ones, and when there are none the
// answer is 416 with the file's size. A prefix without lengths sends the whole file and ignores them.
// Returns false when the file cannot be opened.
bool ServeFile(const std::filesystem::path& file, LengthMode mode, const std::atomic<bool>& stopping,
    httplib::Ranges& ranges, httplib::Response& response);

} // namespace devserver
