#include "platform/render/renderer.hpp"

namespace engine {

void Renderer::Describe(TypeBuilder<Renderer>& t)
{
    // A copy of a renderer shares the original's shared material; an instance stays the original's.
    t.Field("sharedMaterial", &Renderer::shared_)
        // What the renderer draws in: the colour and main texture of its drawn material (white and
        // none without one). Reading them makes no instance.
        .Property("color",
                  [](const Renderer& self) {
                      const auto& drawn = self.drawnMaterial();
                      return drawn ? drawn->color : Color{1, 1, 1, 1};
                  })
        .Property("mainTexture", [](const Renderer& self) {
            const auto& drawn = self.drawnMaterial();
            return drawn ? drawn->mainTexture : std::shared_ptr<Texture2D>();
        });
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    shared_ = std::move(material);
    instance_.reset();
}

const std::shared_ptr<Material>& Renderer::material()
{
    if (!instance_)
        instance_ = shared_ ? shared_->Instance() : std::make_shared<Material>()->Instance();
    return instance_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    shared_ = material;
    instance_ = std::move(material);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }

VANTREL_COMPONENT(Renderer)
VANTREL_COMPONENT(MeshRenderer)

} // namespace engine
