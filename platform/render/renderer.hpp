// Renderers: what draws an object, and in which material. A renderer shares its material with
// every renderer that names the same one until something asks for `material()`: that access makes
// the renderer its own instance, a copy of the shared material, once; later changes through it
// leave the shared material and the other renderers alone.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/render/material.hpp"

#include <memory>

namespace engine {

class Renderer : public Component {
public:
    static void Describe(TypeBuilder<Renderer>& t);

    // The material as data names it; setting it drops the renderer's own instance.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // The renderer's own material, made from the shared one on the first access (a plain white
    // material when none is shared).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material);
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    // What the renderer draws in: its own material once made, else the shared one.
    const std::shared_ptr<Material>& drawnMaterial() const { return instance_ ? instance_ : shared_; }

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
};

class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& t);
};

} // namespace engine
