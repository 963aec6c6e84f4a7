// File helpers. Every file the app writes goes to a temporary file beside its target and is renamed
// into place, so a killed process never leaves half a file.
#pragma once

#include "platform/core/result.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

Result<void> WriteFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> bytes);
Result<void> WriteFileAtomic(const std::filesystem::path& target, std::string_view text);
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file);
// A unique name beside `target` for a temporary file.
std::filesystem::path TemporarySibling(const std::filesystem::path& target);

} // namespace engine
