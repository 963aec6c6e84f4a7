// File helpers. Every file the app writes goes to a temporary file beside its target and is renamed
// into place, so a killed process never leaves half a file.
//
// Temporaries have one naming scheme, "<target name>.part-<process id>-<salt>-<counter>", used by
// atomic writes and streamed downloads alike, so that one test tells whether a file is a leftover
// of an interrupted write and which target it belonged to.
#pragma once

#include "platform/core/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes `bytes` beside `target` and renames the file over it. A target that exists and is not a
// regular file (a device, a named pipe, a socket, a folder, a symbolic link) is an error and is
// left as it is.
Result<void> WriteFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> bytes);
Result<void> WriteFileAtomic(const std::filesystem::path& target, std::string_view text);
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file);

// A unique name beside `target` for a temporary file, in the scheme above. Unique within this
// process, and across processes through the process id and a random salt.
std::filesystem::path TemporarySibling(const std::filesystem::path& target);

// What a temporary's file name says: the file name of its target and the process that wrote it.
struct TemporaryName {
    std::string target;
    long long process = 0;
};
// The parts of a name made by `TemporarySibling`; nothing for any other name.
std::optional<TemporaryName> ParseTemporaryName(std::string_view fileName);

// True when `candidate` is a temporary that `TemporarySibling(target)` could have made: same
// folder, the target's file name, and a well-formed suffix.
bool IsTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& target);

// Removes every regular file in `folder` (with `Subfolders::Included`, also below it) whose name is
// a temporary written by another process than this one, and returns how many went. Meant for the
// start of the app, when no write of an earlier run can still be going: each such file is what a
// killed write left. Folders that cannot be read are skipped.
enum class Subfolders { Excluded, Included };
std::size_t SweepLeftoverTemporaries(const std::filesystem::path& folder, Subfolders subfolders);

} // namespace engine
