// Assets: clips, sprites, textures, fonts and materials named in scene data by their path within the
// project. The engine's asset store loads each path once and shares it.
#pragma once

#include "platform/core/registry.hpp"

#include <memory>
#include <string>

namespace engine {

// Assets are always held by shared pointers; an operation that receives one as a bound argument (a
// raw reference) takes its share again through `weak_from_this`.
class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    ~Asset() override = default;
    std::string name; // the file name without its extension
    std::string path; // the path within the project
    std::string DebugName() const override { return name; }
};

template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Result<void> Read(const Json& v, std::shared_ptr<T>& out, ReadContext& ctx)
    {
        out.reset();
        if (v.is_null())
            return {};
        if (!v.is_string())
            return ctx.Fail("expected an asset path");
        auto asset = ctx.LoadAsset(v.get<std::string>(), typeid(T));
        if (!asset)
            return asset.error();
        out = std::dynamic_pointer_cast<T>(*asset);
        if (!out)
            return ctx.Fail("'" + v.get<std::string>() + "' is not a " + TypeLabelOf(typeid(T)));
        return {};
    }
    static Json Write(const std::shared_ptr<T>& v, WriteContext&)
    {
        if (!v)
            return nullptr;
        return v->path;
    }
};

} // namespace engine
