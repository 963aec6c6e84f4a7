/*
 * Makes a picture that starts opaque black and is filled on demand by the software renderer, and
 * registers how one is loaded from its JSON file.
 */
#include "platform/render/render_texture.hpp"

#include "platform/core/scene_data.hpp"
#include "platform/render/software_renderer.hpp"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : Texture2D(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192), {0, 0, 0, 1}),
      width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192))
{
    // The source holds a bare `this`: it draws into this very object.
    SetSource([this](Texture2D&) { SoftwareRenderer::DrawTarget(*this); });
}

static const bool renderTextureFactoryRegistered = [] {
    RegisterAssetFactory(".rendertexture", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        auto data = ReadJsonFile(file, file.filename().string());
        if (!data)
            return data.error();
        // A missing key, a string or a fraction such as 512.5 becomes 0, which the range check
        // below turns into the error.
        auto size = [&](const char* key) -> int {
            auto it = data->find(key);
            return it != data->end() && it->is_number_integer() ? it->get<int>() : 0;
        };
        int width = size("width"), height = size("height");
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
            return MakeError(file.filename().string() + ": expected a whole \"width\" and \"height\" of 1 to 8192");
        return std::shared_ptr<Asset>(std::make_shared<RenderTexture>(width, height));
    });
    return true;
}();

} // namespace engine
