// The software renderer: what the screen shows, drawn into pixels only when someone reads them.
//
// The drawing phase of each frame only marks the frame as drawn (`MarkDrawn`): a headless frame
// that nobody reads costs nothing more. The first read after that (a capture at the end of the
// frame, `Texture2D::ReadPixels`, a render texture's pixels, the runner's `capture`) rasterises the
// scene as it stands and keeps the picture, so every later read of the same frame gets the same
// picture even if the scene changed in between (an end-of-frame capture that shows its hidden
// controls again before a second capture reads). A read before the first frame draws the scene as
// it is, once.
//
// The picture, from the bottom up:
//   1. opaque black, then each camera that draws to the screen, from the lowest depth up: it clears
//      its rectangle as its clear flags say (the background colour, opaque, for a skybox or a solid
//      colour; the depth only for "depth"; nothing for "nothing"), then draws the mesh renderers on
//      the layers of its culling mask with a depth buffer, lit by one fixed light (a Lambert term
//      over an ambient floor) in the material's colour times its main texture; a renderer on an
//      object with a prepared video player shows the player's picture; then the line renderers on
//      those layers as strokes over the camera's meshes, without the depth test (line_renderer.hpp);
//   2. the screen-space canvases in sorting order (ties in scene order), each drawing its graphics
//      in tree order: images (their sprite tinted by their colour, or a plain rectangle), raw images
//      (their texture, also a render texture or a video picture, tinted) and texts (shaped with
//      HarfBuzz, see font.hpp), each with the alpha of the canvas groups above it;
//   3. the immediate-mode GUI's draw list of the last pass, in GUI pixels (top-left origin).
// Inactive objects, disabled components and disabled canvases (with everything under them) draw
// nothing, and a camera draws only the layers of its culling mask.
//
// 2D drawing is Cairo's (anti-aliased); the 3D projection, clipping at the near plane, the depth
// test and the shading are the engine's own, written straight into the same pixels.
#pragma once

#include "platform/render/texture.hpp"

#include <memory>

namespace engine {

class RenderTexture;

class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // The running engine's renderer; none without a running engine.
    static SoftwareRenderer* Current();

    // The drawing phase: the frame is shown. Nothing is rasterised here.
    void MarkDrawn(long long frame);
    long long drawnFrame() const { return drawnFrame_; }

    // The screen as drawn in the last drawn frame: RGBA, rows from the bottom up, opaque.
    const Texture2D& ScreenPixels();
    // How many times the screen was rasterised in this run (a frame nobody reads adds nothing).
    long long rasterisations() const { return rasterisations_; }

    // Draws the cameras that target `target` into it, once per drawn frame.
    static void DrawTarget(RenderTexture& target);

private:
    long long drawnFrame_ = 0;
    long long screenFrame_ = -1;
    long long rasterisations_ = 0;
    Texture2D screen_;
};

} // namespace engine
