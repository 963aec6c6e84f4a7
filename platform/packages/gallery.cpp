/*
 * Stores files in two moves: the bytes go to a temporary file in the target folder, then a hard
 * link gives them the first free name. SaveImageToGallery takes folder and permission from the
 * running engine, lets CopyInto check, read and store, and logs the result. CopyInto stores
 * through WriteNewFile, and Pictures lists albums through KeptFiles. No state is kept between
 * calls except the files on disk.
 */
#include "platform/packages/gallery.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/text.hpp"
#include "platform/formats/files.hpp"

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Both separators are refused, so a name joined to a folder stays directly inside it; a NUL would
// end the name early in system calls.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// "'name'", built by appending (GCC 12 warns wrongly about overlapping copies in "'" + text).
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

// "<stem> (n)<extension>" for n > 0; the name itself for 0.
std::string Variant(std::string_view fileName, int n)
{
    if (n == 0)
        return std::string(fileName);
    // Just the last extension is split off: "a.tar.gz" with n = 2 gives "a.tar (2).gz", and
    // ".png", which is all stem, gives ".png (2)".
    fs::path name{std::string(fileName)};
    return name.stem().string() + " (" + std::to_string(n) + ")" + name.extension().string();
}

GalleryPermission PermissionOfRun()
{
    // The exact text "denied" denies; an unset setting or any other value grants.
    auto setting = RunSetting("gallery");
    return setting && *setting == "denied" ? GalleryPermission::Denied : GalleryPermission::Granted;
}

} // namespace

std::string_view PermissionName(GalleryPermission permission)
{
    return permission == GalleryPermission::Granted ? "Granted" : "Denied";
}

Result<fs::path> WriteNewFile(const fs::path& folder, std::string_view fileName, std::span<const uint8_t> bytes)
{
    if (!IsPlainName(fileName))
        return MakeError(Quoted(fileName) + " is not a plain file name");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return MakeError("cannot make the folder " + folder.string() + ": " + ec.message());
    // The temporary sits in the target folder because a hard link cannot cross file systems.
    const fs::path temporary = TemporarySibling(folder / std::string(fileName));
    if (auto written = WriteFileAtomic(temporary, bytes); !written)
        return written.error();
    // A hard link fails when its name exists, so no picture is replaced even by a copy that takes
    // the same name between our test and our write.
    constexpr int kMostVariants = 10000;
    // The answer if the loop runs out of names: n goes from 0 to 9999, so "a.png" is tried up to
    // "a (9999).png". A successful link, or an error other than a taken name, replaces it and ends
    // the search.
    Result<fs::path> outcome = MakeError("every name from " + Quoted(fileName) + " to " +
                                         Quoted(Variant(fileName, kMostVariants - 1)) + " is taken in " +
                                         folder.string());
    for (int n = 0; n < kMostVariants; ++n) {
        fs::path candidate = folder / Variant(fileName, n);
        fs::create_hard_link(temporary, candidate, ec);
        if (!ec) {
            outcome = candidate;
            break;
        }
        if (ec != std::errc::file_exists) {
            outcome = MakeError("cannot write " + candidate.string() + ": " + ec.message());
            break;
        }
    }
    // Drops just the temporary name; after a successful link the data lives on under the
    // candidate's.
    fs::remove(temporary, ec);
    return outcome;
}

fs::path Gallery::Folder() { return Engine::Current().app().dataRoot / "gallery"; }

GallerySave Gallery::SaveImageToGallery(const fs::path& file, std::string_view album, std::string_view fileName)
{
    GallerySave save = CopyInto(Folder(), PermissionOfRun(), file, album, fileName);
    if (save.saved)
        Debug::Log("Gallery: saved " + std::string(album) + "/" + save.saved->filename().string());
    else if (save.permission == GalleryPermission::Denied)
        Debug::Log("Gallery: permission denied, nothing saved");
    else
        Debug::LogError("Gallery: " + save.error);
    return save;
}

GallerySave Gallery::CopyInto(const fs::path& galleryFolder, GalleryPermission permission, const fs::path& file,
                              std::string_view album, std::string_view fileName)
{
    GallerySave save;
    save.permission = permission;
    // Returns before the names or the file are looked at and leaves `error` empty, so a caller
    // tells denial from failure by `permission`.
    if (permission == GalleryPermission::Denied)
        return save;
    if (!IsPlainName(album)) {
        save.error = Quoted(album) + " is not an album name";
        return save;
    }
    auto bytes = ReadFileBytes(file);
    if (!bytes) {
        save.error = "cannot read " + file.string() + ": " + bytes.error().message;
        return save;
    }
    auto written = WriteNewFile(galleryFolder / std::string(album), fileName, *bytes);
    if (!written)
        save.error = written.error().message;
    else
        save.saved = *written;
    return save;
}

std::vector<std::string> KeptFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An unreadable folder sets ec and the loop never starts. The increment resets ec, so an entry
    // whose type cannot be read is skipped without ending the listing.
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (entry->is_regular_file(ec) && !ParseTemporaryName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Gallery::Pictures(const fs::path& galleryFolder)
{
    std::vector<std::string> pictures;
    std::error_code ec;
    for (fs::directory_iterator album(galleryFolder, ec), end; !ec && album != end; album.increment(ec)) {
        if (!album->is_directory(ec))
            continue;
        const std::string albumName = album->path().filename().string();
        for (const std::string& name : KeptFiles(album->path()))
            pictures.push_back(albumName + "/" + name);
    }
    // Whole strings are compared, so "a b/x" comes before "a/x": a space sorts below a slash.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

} // namespace engine
