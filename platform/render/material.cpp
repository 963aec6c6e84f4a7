#include "platform/render/material.hpp"

#include "platform/core/scene_data.hpp"

namespace engine {

std::shared_ptr<Material> Material::Instance() const
{
    auto copy = std::make_shared<Material>();
    copy->color = color;
    copy->mainTexture = mainTexture;
    copy->shader = shader;
    copy->path = path;
    copy->name = name + " (Instance)";
    copy->instance_ = true;
    return copy;
}

// The fields of a material written as a JSON object; the texture is an asset path read through
// `ctx` (none for a material file, whose texture is read beside it).
static Result<void> ReadMaterialFields(const Json& v, Material& out, ReadContext* ctx, const std::string& label)
{
    auto fail = [&](const std::string& what) { return ctx ? ctx->Fail(what) : Error{label + ": " + what}; };
    if (!v.is_object())
        return fail("expected a material path or object");
    if (auto it = v.find("color"); it != v.end()) {
        if (!it->is_array() || it->size() != 4)
            return fail("expected a material colour of four numbers");
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number())
                return fail("expected a material colour of four numbers");
            (&out.color.r)[i] = (*it)[i].get<float>();
        }
    }
    if (auto it = v.find("shader"); it != v.end()) {
        if (!it->is_string())
            return fail("expected a shader name");
        out.shader = it->get<std::string>();
    }
    if (auto it = v.find("mainTexture"); it != v.end() && !it->is_null()) {
        if (!it->is_string() || !ctx)
            return fail("expected the path of a texture");
        auto texture = ctx->LoadAsset(it->get<std::string>(), typeid(Texture2D));
        if (!texture)
            return texture.error();
        out.mainTexture = std::dynamic_pointer_cast<Texture2D>(*texture);
        if (!out.mainTexture)
            return fail("'" + it->get<std::string>() + "' is not a texture");
    }
    return {};
}

Result<void> FieldCodec<std::shared_ptr<Material>>::Read(const Json& v, std::shared_ptr<Material>& out, ReadContext& ctx)
{
    out.reset();
    if (v.is_null())
        return {};
    if (v.is_string()) {
        auto asset = ctx.LoadAsset(v.get<std::string>(), typeid(Material));
        if (!asset)
            return asset.error();
        out = std::dynamic_pointer_cast<Material>(*asset);
        if (!out)
            return ctx.Fail("'" + v.get<std::string>() + "' is not a material");
        return {};
    }
    auto material = std::make_shared<Material>();
    if (auto it = v.find("name"); v.is_object() && it != v.end() && it->is_string())
        material->name = it->get<std::string>();
    if (auto r = ReadMaterialFields(v, *material, &ctx, ""); !r)
        return r;
    out = std::move(material);
    return {};
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, WriteContext&)
{
    if (!v)
        return nullptr;
    if (!v->path.empty() && !v->isInstance())
        return v->path;
    Json out = {{"name", v->name}, {"color", Json::array({v->color.r, v->color.g, v->color.b, v->color.a})},
                {"shader", v->shader}};
    if (v->mainTexture && !v->mainTexture->path.empty())
        out["mainTexture"] = v->mainTexture->path;
    return out;
}

static const bool materialFactoryRegistered = [] {
    RegisterAssetFactory(".mat", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        auto data = ReadJsonFile(file, file.filename().string());
        if (!data)
            return data.error();
        if (data->contains("mainTexture"))
            return MakeError("a material file names no texture; write the material inline in the scene");
        auto material = std::make_shared<Material>();
        if (auto r = ReadMaterialFields(*data, *material, nullptr, file.filename().string()); !r)
            return r.error();
        return std::shared_ptr<Asset>(material);
    });
    return true;
}();

} // namespace engine
