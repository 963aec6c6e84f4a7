#include "platform/render/renderer.hpp"

namespace engine {

void Renderer::Describe(TypeBuilder<Renderer>& t)
{
    // A copy of a renderer shares the original's shared material; an instance stays the original's.
    t.Field("sharedMaterial", &Renderer::shared_);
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
