// The AR screen's gallery save and share: it copies a picture file into the phone gallery's album
// "Vantrel" under "Vantrel_" + the file time of the save + ".png", and hands a picture to the share
// sheet. The screenshot (CaptureNotUI) and the painting gallery of lesson content both save through
// it, so content from a bundle can bind `SaveImage` with any text: it copies only files that lie
// inside the app's temporary cache folder, where both write their pictures, and refuses every other
// path (checked on the path with its links and ".." resolved).
//
// The posting to social services and the hand-over for editing carry no behaviour of their own.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/render/texture.hpp"
#include "platform/core/statics.hpp"

#include <memory>
#include <string>

namespace vantrel {

class CaptureShared : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CaptureShared>& t);

    // The picture handed over for editing; nothing reads it. A sprite covering a whole texture is
    // that texture in this engine, so `editSprite` is the same picture.
    inline static std::shared_ptr<engine::Texture2D> editTexture;
    inline static std::shared_ptr<engine::Texture2D> editSprite;

    // The gallery's album and the file name of a save at the wall clock's current instant.
    static const char* const kAlbum;
    static std::string GalleryFileName();

    // One gallery copy of the file at `path` (inside the temporary cache folder), then the log line
    // "Permission result: " + the gallery's answer. The answer changes nothing here.
    void SaveImage(std::string path);
    // Hands the picture (not a path) to the share sheet, with no completion callback.
    void SharedImageWithFilePath(engine::Texture2D* texture);
    static void SetEditTexture2D(const std::shared_ptr<engine::Texture2D>& tex);

    void PostFaceImage(engine::Texture2D*) {}
    void PostTwitterImage(engine::Texture2D*) {}
    void SendImageMail(engine::Texture2D*) {}
    // Each reads the screen into a new texture at the end of the frame and drops it again.
    void PostFaceScreenshot();
    void SendMailScreenshot();
    void SharedScreenshotMedia();

private:
    engine::Routine PostFBScreenshot();
    engine::Routine SendScreenshot();
    engine::Routine PostScreenshot();
};
VANTREL_STATIC(CaptureShared, editTexture)
VANTREL_STATIC(CaptureShared, editSprite)

// The screen as drawn in this frame, read from its bottom-left corner into a new texture of the
// screen's size.
std::shared_ptr<engine::Texture2D> ReadWholeScreen();

} // namespace vantrel
