// The AR screen's screenshot. `CaptureNow` hides the listed on-screen controls, waits until the
// frame has been drawn without them, reads the whole screen into a texture, writes it as a PNG to
// "shared img.png" in the temporary cache folder (replaced whole: written beside it and renamed),
// copies that file into the gallery at once, shows the picture on the preview canvas and puts the
// controls back as they were. From the preview the picture can be shared or saved once more.
//
// The routine resumes once, at the end of the frame in which it started (the engine's end-of-frame
// phase, after drawing). Two captures in one frame both write the file and both save it; the second
// remembers the controls as the first left them, hidden, and so leaves them hidden.
//
// The object carrying this component must not be among `ui`: hiding it would end the capture.
#pragma once

#include "ar/CaptureShared.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class CaptureNotUI : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CaptureNotUI>& t);

    static const char* const kCacheFileName;

    std::vector<engine::Ref<engine::GameObject>> ui;
    std::shared_ptr<engine::Texture2D> screenshot;
    engine::Ref<engine::Image> image;
    engine::Ref<CaptureShared> capture;
    engine::Ref<engine::GameObject> canvasCapture;
    std::shared_ptr<engine::Texture2D> texture;
    std::string fileImage;

    void CaptureNow();
    // One more gallery copy of the last capture; before any capture, a log line and nothing else.
    void SaveImage();
    // Shares the last capture; before any capture, a log line and nothing else.
    void InstagramButton();
    void EditIamgeButton();
    void FacebookButton() {}
    void TwitterButton() {}
    void EmailButton() {}

private:
    using Remembered = std::vector<std::pair<engine::Ref<engine::GameObject>, bool>>;
    engine::Routine Capturing();
    // Steps 3 to 6: read, write, save, show.
    void KeepCapture();
    static void PutBack(const Remembered& controls);
};

// Writes the picture's PNG encoding to "shared img.png" in the temporary cache folder, replacing the
// file whole (written beside it and renamed), and returns the file's path. The screenshot and the
// painting gallery both write their pictures here before the gallery save copies them.
engine::Result<std::string> WriteSharedPicture(const engine::Texture2D& picture);

} // namespace vantrel
