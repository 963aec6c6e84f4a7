#include "ar/CaptureNotUI.hpp"

#include "platform/app/app.hpp"
#include "platform/core/text.hpp"
#include "platform/formats/files.hpp"

#include <filesystem>

namespace vantrel {

using namespace engine;
namespace fs = std::filesystem;

const char* const CaptureNotUI::kCacheFileName = "shared img.png";

void CaptureNotUI::Describe(TypeBuilder<CaptureNotUI>& t)
{
    t.Field(VANTREL_MEMBER(CaptureNotUI, ui))
        .Field(VANTREL_MEMBER(CaptureNotUI, screenshot))
        .Field(VANTREL_MEMBER(CaptureNotUI, image))
        .Field(VANTREL_MEMBER(CaptureNotUI, capture))
        .Field(VANTREL_MEMBER(CaptureNotUI, canvasCapture))
        .Field(VANTREL_MEMBER(CaptureNotUI, texture))
        .Field(VANTREL_MEMBER(CaptureNotUI, fileImage))
        .Op(VANTREL_MEMBER(CaptureNotUI, CaptureNow))
        .Op(VANTREL_MEMBER(CaptureNotUI, SaveImage))
        .Op(VANTREL_MEMBER(CaptureNotUI, InstagramButton))
        .Op(VANTREL_MEMBER(CaptureNotUI, EditIamgeButton))
        .Op(VANTREL_MEMBER(CaptureNotUI, FacebookButton))
        .Op(VANTREL_MEMBER(CaptureNotUI, TwitterButton))
        .Op(VANTREL_MEMBER(CaptureNotUI, EmailButton));
}

void CaptureNotUI::CaptureNow() { StartCoroutine(Capturing()); }

Routine CaptureNotUI::Capturing()
{
    // 1. Remember and hide, in list order. A control gone from the scene has nothing to hide.
    Remembered controls;
    for (const Ref<GameObject>& control : ui) {
        GameObject* object = control.Get();
        if (!object)
            continue;
        controls.emplace_back(control, object->activeSelf());
        object->SetActive(false);
    }
    // 2. The frame is drawn without them.
    co_await EndOfFrame{};
    // NOTE: the controls come back whatever step fails, so a broken preview never leaves the AR
    // screen without its buttons.
    try {
        KeepCapture();
    } catch (...) {
        PutBack(controls);
        throw;
    }
    // 7.
    PutBack(controls);
}

void CaptureNotUI::KeepCapture()
{
    // 3.
    std::shared_ptr<Texture2D> picture = ReadWholeScreen();
    texture = picture;
    // 4.
    const fs::path path = fs::path(Application::temporaryCachePath()) / kCacheFileName;
    auto png = picture->EncodeToPNG();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    auto written = png ? WriteFileAtomic(path, *png) : Result<void>(png.error());
    if (written) {
        fileImage = path.string();
        // 5. Every capture is saved.
        capture->SaveImage(fileImage);
    } else {
        // Saving now would copy an older capture, or none, in place of this one.
        Debug::LogError("Screenshot not written to " + path.string() + ": " + written.error().message);
    }
    // 6.
    canvasCapture->SetActive(true);
    screenshot = picture;
    // A sprite covering the whole texture is the texture itself in this engine.
    image->sprite = picture;
}

void CaptureNotUI::PutBack(const Remembered& controls)
{
    for (const auto& [control, wasActive] : controls)
        if (GameObject* object = control.Get())
            object->SetActive(wasActive);
}

void CaptureNotUI::SaveImage()
{
    if (fileImage.empty()) {
        Debug::Log("No screenshot to save yet");
        return;
    }
    capture->SaveImage(fileImage);
}

void CaptureNotUI::InstagramButton()
{
    if (!screenshot) {
        Debug::Log("No screenshot to share yet");
        return;
    }
    capture->SharedImageWithFilePath(screenshot.get());
}

void CaptureNotUI::EditIamgeButton() { CaptureShared::SetEditTexture2D(screenshot); }

VANTREL_COMPONENT(CaptureNotUI)

} // namespace vantrel
