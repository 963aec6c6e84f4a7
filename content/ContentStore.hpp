// Rules for paths into the local content store. Scene and bundle data name the store's folders and
// files, so a name that could climb out of its folder is refused rather than trusted.
#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// Not empty, not "." or "..", and without separators or NUL.
bool IsPlainName(std::string_view name);
// True when `path` lies below `folder` (not at it), both taken with their links resolved.
bool LiesStrictlyInside(const std::filesystem::path& folder, const std::filesystem::path& path);

} // namespace vantrel
