// The phone's picture gallery: albums of image files under the run's data root,
//   <data root>/gallery/<album>/<file name>
// The app hands it an image file by its path; the gallery copies it into an album under a given
// file name and answers with the user's permission, which the run setting `gallery=granted|denied`
// gives (default granted). A denied permission copies nothing.
//
// The gallery never replaces a picture: a copy whose name is already taken in its album is kept as
// "<stem> (1)<extension>", then " (2)" and so on, the first such name that is free. Each copy is
// written beside its target and linked into place, so neither a half-written picture nor a
// replaced one can appear, even when two copies race for one name.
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

enum class GalleryPermission { Denied = 0, Granted = 1 };

// "Denied" or "Granted", as the app logs the answer.
std::string_view PermissionName(GalleryPermission permission);

struct GallerySave {
    GalleryPermission permission = GalleryPermission::Granted;
    // The picture's path in the gallery; none when nothing was copied.
    std::optional<std::filesystem::path> saved;
    // Why nothing was copied although the permission was granted; empty otherwise.
    std::string error;
};

// The names of the files kept in `folder` (regular files, not the temporaries of a write under way
// or left by a killed run), sorted; none when the folder cannot be read.
std::vector<std::string> KeptFiles(const std::filesystem::path& folder);

// Writes `bytes` as a new file in `folder` named `fileName`, or the first free numbered variant of
// it as described above, and returns its path. An existing file is never replaced. `fileName` must
// be one plain name (no folder part, not "." or "..").
Result<std::filesystem::path> WriteNewFile(const std::filesystem::path& folder, std::string_view fileName,
                                           std::span<const uint8_t> bytes);

class Gallery {
public:
    // The gallery of the running engine's data root.
    static std::filesystem::path Folder();

    // Copies the image file at `file` into `album` under `fileName` (both plain names), once the
    // permission is granted. The copy's failures (no such file, a bad name) are logged.
    static GallerySave SaveImageToGallery(const std::filesystem::path& file, std::string_view album,
                                          std::string_view fileName);

    // The same on a given gallery folder and permission: the package without a running engine.
    static GallerySave CopyInto(const std::filesystem::path& galleryFolder, GalleryPermission permission,
                                const std::filesystem::path& file, std::string_view album,
                                std::string_view fileName);

    // Every picture of the gallery at `galleryFolder` as "<album>/<file name>", sorted; an unfinished
    // copy (a temporary) is not a picture.
    static std::vector<std::string> Pictures(const std::filesystem::path& galleryFolder);
};

} // namespace engine
