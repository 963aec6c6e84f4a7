/*
 * Encodes a texture as PNG and keeps it under a name made from the wall clock's time, using the
 * gallery's WriteNewFile and KeptFiles for storing and listing. ShareImage stops at the first step
 * that fails.
 */
#include "platform/packages/share_sheet.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/formats/files.hpp"
#include "platform/packages/clock.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/render/texture.hpp"


namespace engine {

namespace fs = std::filesystem;

fs::path ShareSheet::Folder() { return Engine::Current().app().dataRoot / "shared"; }

Result<fs::path> ShareSheet::ShareImage(const Texture2D* texture)
{
    // Failures leave through here, so the log and the caller get the same reason.
    auto fail = [](const std::string& why) -> Result<fs::path> {
        Debug::LogError("Share sheet: " + why);
        return MakeError(why);
    };
    if (!texture || texture->width() == 0 || texture->height() == 0)
        return fail("no picture to share");
    auto png = texture->EncodeToPNG();
    if (!png)
        return fail("the picture cannot be encoded: " + png.error().message);
    const std::string name = "share-" + FileTimeText(WallClock::Now()) + ".png";
    // The span views the encoded data without copying it, so `png` must outlive the call. The
    // returned name may carry a number, which is why the log below uses it instead of `name`.
    auto kept = WriteNewFile(Folder(), name,
                             std::span(reinterpret_cast<const uint8_t*>(png->data()), png->size()));
    if (!kept)
        return fail(kept.error().message);
    Debug::Log("Share sheet: image " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
               " shared, kept as shared/" + kept->filename().string());
    return kept;
}

// File times have the same number of digits for centuries, so the names sort by time.
std::vector<std::string> ShareSheet::Shared(const fs::path& folder) { return KeptFiles(folder); }

} // namespace engine
