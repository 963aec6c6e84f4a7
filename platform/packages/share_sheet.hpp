// The phone's share sheet. Sharing an image opens the sheet with that picture; which apps it offers
// is the phone's business. Headless, a share is logged and the picture kept as a PNG file under the
// run's data root, so that a run or a person can see what was shared:
//   <data root>/shared/share-<file time>.png
// (the file time of the wall clock at the share, platform/packages/clock.hpp; a second share in the
// same instant gets " (1)" and so on, as gallery copies do).
#pragma once

#include "platform/core/result.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class ShareSheet {
public:
    // The folder of kept shares of the running engine's data root.
    static std::filesystem::path Folder();

    // Shares the picture; there is no completion callback. Returns the kept copy's path. A missing
    // picture or a failed write is logged and shares nothing.
    static Result<std::filesystem::path> ShareImage(const Texture2D* texture);

    // The kept shares in `folder` by file name (which is by time: file times of this era have one
    // length).
    static std::vector<std::string> Shared(const std::filesystem::path& folder);
};

} // namespace engine
