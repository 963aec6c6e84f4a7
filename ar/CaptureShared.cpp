#include "ar/CaptureShared.hpp"

#include "platform/app/app.hpp"
#include "platform/core/text.hpp"
#include "platform/packages/clock.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/packages/share_sheet.hpp"
#include "platform/render/screen.hpp"

#include <algorithm>
#include <filesystem>

namespace vantrel {

using namespace engine;
namespace fs = std::filesystem;

const char* const CaptureShared::kAlbum = "Vantrel";

namespace {

// `path` lies strictly below `folder`; both are resolved already.
bool IsBelow(const fs::path& path, const fs::path& folder)
{
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end() && p != path.end();
}

} // namespace

void CaptureShared::Describe(TypeBuilder<CaptureShared>& t)
{
    t.Op(VANTREL_MEMBER(CaptureShared, SaveImage))
        .Op(VANTREL_MEMBER(CaptureShared, SharedImageWithFilePath))
        .Op(VANTREL_MEMBER(CaptureShared, PostFaceImage))
        .Op(VANTREL_MEMBER(CaptureShared, PostTwitterImage))
        .Op(VANTREL_MEMBER(CaptureShared, SendImageMail))
        .Op(VANTREL_MEMBER(CaptureShared, PostFaceScreenshot))
        .Op(VANTREL_MEMBER(CaptureShared, SendMailScreenshot))
        .Op(VANTREL_MEMBER(CaptureShared, SharedScreenshotMedia));
}

std::string CaptureShared::GalleryFileName() { return "Vantrel_" + FileTimeText(WallClock::Now()) + ".png"; }

void CaptureShared::SaveImage(std::string path)
{
    std::error_code ec;
    const fs::path cache = fs::weakly_canonical(Application::temporaryCachePath(), ec);
    // NOTE: the copy is made from the resolved path, so a link swapped in after this check is not
    // followed anywhere else.
    const fs::path resolved = ec ? fs::path() : fs::canonical(path, ec);
    if (ec || !IsBelow(resolved, cache) || !fs::is_regular_file(resolved, ec)) {
        Debug::LogWarning("Gallery save refused: '" + path + "' is not a picture in the temporary cache folder");
        return;
    }
    GallerySave save = Gallery::SaveImageToGallery(resolved, kAlbum, GalleryFileName());
    Debug::Log("Permission result: " + std::string(PermissionName(save.permission)));
}

void CaptureShared::SharedImageWithFilePath(Texture2D* texture)
{
    // The share sheet logs what it was given, or that it was given nothing.
    (void)ShareSheet::ShareImage(texture);
}

void CaptureShared::SetEditTexture2D(const std::shared_ptr<Texture2D>& tex)
{
    editTexture = tex;
    editSprite = tex;
}

std::shared_ptr<Texture2D> ReadWholeScreen()
{
    const int width = Screen::width(), height = Screen::height();
    auto picture = std::make_shared<Texture2D>(width, height);
    picture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    picture->Apply();
    return picture;
}

// The three screen reads of the social posts: nothing is posted, so the picture is dropped.
Routine CaptureShared::PostFBScreenshot()
{
    co_await EndOfFrame{};
    (void)ReadWholeScreen();
}

Routine CaptureShared::SendScreenshot()
{
    co_await EndOfFrame{};
    (void)ReadWholeScreen();
}

Routine CaptureShared::PostScreenshot()
{
    co_await EndOfFrame{};
    (void)ReadWholeScreen();
}

void CaptureShared::PostFaceScreenshot() { StartCoroutine(PostFBScreenshot()); }
void CaptureShared::SendMailScreenshot() { StartCoroutine(SendScreenshot()); }
void CaptureShared::SharedScreenshotMedia() { StartCoroutine(PostScreenshot()); }

VANTREL_COMPONENT(CaptureShared)

} // namespace vantrel
