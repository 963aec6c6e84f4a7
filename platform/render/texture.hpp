// Textures: pictures of RGBA pixels, 4 bytes a pixel, rows from the bottom up (as the screen's
// origin is at its bottom-left). A ".png" file of the project becomes a texture through libpng, and
// a texture becomes PNG bytes the same way.
//
// Pixels change at once: `SetPixel` and `ReadPixels` write the picture that the next draw shows, so
// `Apply` has nothing left to upload and is kept for the code that calls it.
//
// A texture may be fed by a source, such as a video player's picture: the source brings the pixels
// up to date whenever they are read, so that a picture nobody reads is never decoded.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D : public Asset {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const;
    int height() const;
    const std::vector<unsigned char>& pixels() const;
    // A pixel as a colour (8-bit channels over 255); outside the picture, clear.
    Color GetPixel(int x, int y) const;

    void SetPixel(int x, int y, Color color);
    void Apply() {}
    // Copies the `source` rectangle of the screen as last drawn (pixels from its bottom-left corner;
    // the frame is drawn now if nothing has read it yet) to this picture with its bottom-left corner
    // at (`destX`, `destY`). Parts outside the screen or the picture are left alone.
    void ReadPixels(Rect source, int destX, int destY);
    // The picture as PNG bytes (8-bit RGBA).
    Result<std::string> EncodeToPNG() const;
    // Replaces the picture; `rgba` holds width * height * 4 bytes.
    void SetPixels(int width, int height, std::vector<unsigned char> rgba);

    // Something that writes the pixels (through `SetPixels`) before each read; none for a plain
    // picture.
    void SetSource(std::function<void(Texture2D&)> source) { source_ = std::move(source); }

private:
    void Refresh() const;

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
    std::function<void(Texture2D&)> source_;
    mutable bool refreshing_ = false;
};

// Images are bounded so that a hostile file cannot ask for gigabytes.
inline constexpr long long kMaxTexturePixels = 8192LL * 8192LL;

Result<std::shared_ptr<Texture2D>> ReadPng(const std::filesystem::path& file);
Result<std::shared_ptr<Texture2D>> ReadPngFromBytes(std::string_view bytes);
// PNG bytes of 8-bit RGBA pixels given with their rows from the bottom up, as textures keep them.
// Compression favours speed: screenshots are large and mostly flat.
Result<std::string> EncodePng(int width, int height, const unsigned char* rgbaBottomUp);

} // namespace engine
