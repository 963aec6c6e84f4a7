// Render textures: pictures that cameras draw into. A camera whose `targetTexture` is set draws into
// that texture instead of the screen, and a raw image showing the texture shows what the camera sees.
//
// Like the screen, a render texture is drawn only when read: the first read of its pixels after a
// drawn frame draws the cameras that target it (by depth), and later reads in the same frame get the
// same picture. Its size never changes, so asking for it draws nothing.
//
// In data a render texture is a ".rendertexture" file of the project, JSON with "width" and "height";
// every camera and raw image that names the same file shares the one texture.
#pragma once

#include "platform/render/texture.hpp"

namespace engine {

class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height);

    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }

    // One above the frame whose picture the pixels hold (0: none drawn yet); the renderer keeps it.
    long long drawnFrame = 0;

private:
    int width_;
    int height_;
};

} // namespace engine
