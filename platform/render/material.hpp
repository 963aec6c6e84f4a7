// Materials: how a renderer colours what it draws: a colour, a main texture and the name of the
// shader that would combine them. The engine draws without shaders, so the name is kept as text
// for content that asks for it.
//
// In data a material is either the path of a ".mat" file of the project (JSON with "color",
// "shader" and "mainTexture", the path of a ".png" asset) or the same object written inline.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/math.hpp"
#include "platform/render/texture.hpp"

#include <memory>
#include <string>

namespace engine {

class Material : public Asset {
public:
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture2D> mainTexture;
    std::string shader = "Standard";

    // A copy that can be changed without changing this one, named "<name> (Instance)".
    std::shared_ptr<Material> Instance() const;
    // Whether this material was made by `Instance`; an instance has no file of its own.
    bool isInstance() const { return instance_; }

private:
    bool instance_ = false;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static Result<void> Read(const Json& v, std::shared_ptr<Material>& out, ReadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, WriteContext& ctx);
};

} // namespace engine
