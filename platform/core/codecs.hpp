// Field codecs: how one field of a component or record is read from scene data and written again
// when an object is copied.
//
// `FieldCodec<T>` has a `Read` that type-checks the JSON value and reports a wrong one through the
// read context (which names the file, the object path and the field), and a `Write` that gives the
// data form back. Codecs exist for the scalars, texts, enumerations, vectors and colours, optional
// values, lists, described records (`static void Describe(RecordBuilder<T>&)`) and references to
// engine objects; event lists and assets add theirs in event.hpp and asset.hpp.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/member.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

using Json = nlohmann::json;

class Asset;

// Reading fields: errors name the file and the object path; references are resolved after the
// whole tree exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    std::string file;
    std::string objectPath;
    std::string member; // "Type.field" of the field being read

    Error Fail(std::string_view what) const;

    // Objects named in data: a path from a root of the file, or a copy table entry.
    virtual Result<Object*> ResolveObject(const Json& reference) = 0;
    virtual Result<std::shared_ptr<Asset>> LoadAsset(const std::string& path, const std::type_info& type) = 0;
    void Defer(std::function<Result<void>()> fixup) { fixups.push_back(std::move(fixup)); }

    std::vector<std::function<Result<void>()>> fixups;
};

// Writing fields for a copy: references become indices into `refs`.
class WriteContext {
public:
    Json WriteReference(Object* object);
    std::vector<Object*> refs;
};

template <typename T, typename = void>
struct FieldCodec;

// A field's reader and writer. The target of an engine object's field is passed as its `Object*`,
// a record's as a pointer to the record itself.
struct FieldInfo {
    std::string name;
    std::function<Result<void>(void* target, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* source, WriteContext& ctx)> write;
    // The value's type as a person writing data reads it ("float", "list of text", "reference to
    // Transform"), asked for when it is shown: type labels come from the registry, which may still
    // be describing types when the field is recorded.
    std::function<std::string()> valueType;
};

// The name of a field's value type for `FieldInfo::valueType`.
template <typename T>
struct FieldTypeName {
    static std::string Get()
    {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>)
            return "whole number";
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            return "float";
        else if constexpr (std::is_same_v<T, std::string>)
            return "text";
        else if constexpr (std::is_enum_v<T>)
            return "number of a choice";
        else if constexpr (std::is_same_v<T, Vec2>)
            return "[x, y]";
        else if constexpr (std::is_same_v<T, Vec3>)
            return "[x, y, z]";
        else if constexpr (std::is_same_v<T, Color>)
            return "colour [r, g, b, a]";
        else
            return TypeLabelOf(typeid(T));
    }
};
template <typename T>
struct FieldTypeName<std::optional<T>> {
    static std::string Get() { return FieldTypeName<T>::Get() + " or null"; }
};
template <typename T>
struct FieldTypeName<std::vector<T>> {
    static std::string Get() { return "list of " + FieldTypeName<T>::Get(); }
};
template <typename T>
struct FieldTypeName<std::map<std::string, T>> {
    static std::string Get() { return "record of " + FieldTypeName<T>::Get() + " by name"; }
};
template <typename T>
struct FieldTypeName<Ref<T>> {
    static std::string Get() { return std::string("reference to ") + TypeLabelOf(typeid(T)); }
};
template <typename T>
struct FieldTypeName<std::shared_ptr<T>> {
    static std::string Get() { return std::string("asset: ") + TypeLabelOf(typeid(T)); }
};

// The object of type T that `object` is or carries: the object itself, or the component or the
// transform of a game object. References in data name game objects; the field's type picks what on
// them is meant.
template <typename T>
T* FindOn(Object* object)
{
    if (!object)
        return nullptr;
    if (auto* typed = dynamic_cast<T*>(object))
        return typed;
    if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<T, Transform>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            if constexpr (std::is_same_v<T, Transform>)
                return &go->transform();
            else
                return go->GetComponent<T>();
        }
    }
    return nullptr;
}

// Describes the fields of a record (and, through TypeBuilder, of a registered type).
template <typename T>
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    // `member` may be declared on a base class of T, registered or not.
    template <typename M, typename C>
        requires std::is_base_of_v<C, T>
    RecordBuilder& Field(std::string name, M C::*member)
    {
        FieldInfo info;
        info.name = name;
        info.read = [member](void* target, const Json& value, ReadContext& ctx) -> Result<void> {
            return FieldCodec<M>::Read(value, Cast(target)->*member, ctx);
        };
        info.write = [member](const void* source, WriteContext& ctx) -> Json {
            return FieldCodec<M>::Write(Cast(const_cast<void*>(source))->*member, ctx);
        };
        info.valueType = [] { return FieldTypeName<M>::Get(); };
        fields_.push_back(std::move(info));
        return *this;
    }

protected:
    static T* Cast(void* p)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return dynamic_cast<T*>(static_cast<Object*>(p));
        else
            return static_cast<T*>(p);
    }

    std::vector<FieldInfo>& fields_;
};

// A marked field reads and writes as its value; the assignment takes the change number.
template <typename T>
struct FieldCodec<Marked<T>> {
    static Result<void> Read(const Json& v, Marked<T>& out, ReadContext& ctx)
    {
        T value = out;
        auto r = FieldCodec<T>::Read(v, value, ctx);
        if (r)
            out = std::move(value);
        return r;
    }
    static Json Write(const Marked<T>& v, WriteContext& ctx) { return FieldCodec<T>::Write(v.get(), ctx); }
};
template <typename T>
struct FieldTypeName<Marked<T>> {
    static std::string Get() { return FieldTypeName<T>::Get(); }
};

// ---- Scalars -----------------------------------------------------------------------------------

Result<void> ReadBool(const Json& v, bool& out, ReadContext& ctx);
Result<void> ReadInt(const Json& v, int& out, ReadContext& ctx);
Result<void> ReadInt64(const Json& v, long long& out, ReadContext& ctx);
Result<void> ReadFloat(const Json& v, float& out, ReadContext& ctx);
Result<void> ReadDouble(const Json& v, double& out, ReadContext& ctx);
Result<void> ReadString(const Json& v, std::string& out, ReadContext& ctx);
Result<void> ReadFloats(const Json& v, float* out, size_t count, ReadContext& ctx);

template <>
struct FieldCodec<bool> {
    static Result<void> Read(const Json& v, bool& out, ReadContext& ctx) { return ReadBool(v, out, ctx); }
    static Json Write(const bool& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<int> {
    static Result<void> Read(const Json& v, int& out, ReadContext& ctx) { return ReadInt(v, out, ctx); }
    static Json Write(const int& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<long long> {
    static Result<void> Read(const Json& v, long long& out, ReadContext& ctx) { return ReadInt64(v, out, ctx); }
    static Json Write(const long long& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<float> {
    static Result<void> Read(const Json& v, float& out, ReadContext& ctx) { return ReadFloat(v, out, ctx); }
    static Json Write(const float& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<double> {
    static Result<void> Read(const Json& v, double& out, ReadContext& ctx) { return ReadDouble(v, out, ctx); }
    static Json Write(const double& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static Result<void> Read(const Json& v, std::string& out, ReadContext& ctx) { return ReadString(v, out, ctx); }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Result<void> Read(const Json& v, E& out, ReadContext& ctx)
    {
        int i = 0;
        auto r = ReadInt(v, i, ctx);
        if (r)
            out = static_cast<E>(i);
        return r;
    }
    static Json Write(const E& v, WriteContext&) { return static_cast<int>(v); }
};
template <>
struct FieldCodec<Vec2> {
    static Result<void> Read(const Json& v, Vec2& out, ReadContext& ctx) { return ReadFloats(v, &out.x, 2, ctx); }
    static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static Result<void> Read(const Json& v, Vec3& out, ReadContext& ctx) { return ReadFloats(v, &out.x, 3, ctx); }
    static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
// A rotation as its four components x, y, z, w, as composed.
template <>
struct FieldCodec<Quat> {
    static Result<void> Read(const Json& v, Quat& out, ReadContext& ctx) { return ReadFloats(v, &out.x, 4, ctx); }
    static Json Write(const Quat& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Color> {
    static Result<void> Read(const Json& v, Color& out, ReadContext& ctx) { return ReadFloats(v, &out.r, 4, ctx); }
    static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// ---- Containers --------------------------------------------------------------------------------

// An optional value: null in data is none.
template <typename T>
struct FieldCodec<std::optional<T>> {
    static Result<void> Read(const Json& v, std::optional<T>& out, ReadContext& ctx)
    {
        if (v.is_null()) {
            out.reset();
            return {};
        }
        T value{};
        auto read = FieldCodec<T>::Read(v, value, ctx);
        if (read)
            out = std::move(value);
        return read;
    }
    static Json Write(const std::optional<T>& v, WriteContext& ctx)
    {
        return v ? FieldCodec<T>::Write(*v, ctx) : Json(nullptr);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static Result<void> Read(const Json& v, std::vector<T>& out, ReadContext& ctx)
    {
        if (!v.is_array())
            return ctx.Fail("expected a list");
        // NOTE: the size is fixed before elements are read, so deferred reference fixups may keep
        // pointers to the elements.
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            if (auto r = FieldCodec<T>::Read(v[i], out[i], ctx); !r)
                return r;
        return {};
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx)
    {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(FieldCodec<T>::Write(e, ctx));
        return out;
    }
};

// Values by name: a JSON object. Names are kept in their sorted order.
template <typename T>
struct FieldCodec<std::map<std::string, T>> {
    static Result<void> Read(const Json& v, std::map<std::string, T>& out, ReadContext& ctx)
    {
        if (!v.is_object())
            return ctx.Fail("expected an object of values by name");
        out.clear();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (auto r = FieldCodec<T>::Read(it.value(), out[it.key()], ctx); !r)
                return r;
        return {};
    }
    static Json Write(const std::map<std::string, T>& v, WriteContext& ctx)
    {
        Json out = Json::object();
        for (const auto& [name, value] : v)
            out[name] = FieldCodec<T>::Write(value, ctx);
        return out;
    }
};

// ---- Records -----------------------------------------------------------------------------------

// The standard library packs a list of flags into bits, so its elements are read one by one.
template <>
struct FieldCodec<std::vector<bool>> {
    static Result<void> Read(const Json& v, std::vector<bool>& out, ReadContext& ctx)
    {
        if (!v.is_array())
            return ctx.Fail("expected a list");
        out.assign(v.size(), false);
        for (size_t i = 0; i < v.size(); ++i) {
            bool flag = false;
            if (auto r = ReadBool(v[i], flag, ctx); !r)
                return r;
            out[i] = flag;
        }
        return {};
    }
    static Json Write(const std::vector<bool>& v, WriteContext&)
    {
        Json out = Json::array();
        for (bool flag : v)
            out.push_back(flag);
        return out;
    }
};

Result<void> ReadRecordFields(const Json& v, void* target, const std::vector<FieldInfo>& fields, ReadContext& ctx,
                              std::string_view typeName);
Json WriteRecordFields(const void* source, const std::vector<FieldInfo>& fields, WriteContext& ctx);

template <typename T>
const std::vector<FieldInfo>& RecordFieldsOf()
{
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        RecordBuilder<T> builder(f);
        T::Describe(builder);
        return f;
    }();
    return fields;
}

template <typename T>
    requires(!std::is_base_of_v<Object, T> && requires(RecordBuilder<T>& b) { T::Describe(b); })
struct FieldCodec<T> {
    static Result<void> Read(const Json& v, T& out, ReadContext& ctx)
    {
        return ReadRecordFields(v, &out, RecordFieldsOf<T>(), ctx, TypeLabelOf(typeid(T)));
    }
    static Json Write(const T& v, WriteContext& ctx) { return WriteRecordFields(&v, RecordFieldsOf<T>(), ctx); }
};

// ---- References --------------------------------------------------------------------------------

// A reference field: a path in the file (or a copy-table entry); for a component type, the
// component of that type on the named object, for a transform, the object's transform.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Result<void> Read(const Json& v, Ref<T>& out, ReadContext& ctx)
    {
        out = nullptr;
        if (v.is_null())
            return {};
        Json reference = v;
        ReadContext* c = &ctx;
        Ref<T>* target = &out;
        std::string file = ctx.file, path = ctx.objectPath, member = ctx.member;
        ctx.Defer([reference, c, target, file, path, member]() -> Result<void> {
            c->file = file;
            c->objectPath = path;
            c->member = member;
            auto resolved = c->ResolveObject(reference);
            if (!resolved)
                return resolved.error();
            if (!*resolved)
                return {};
            T* typed = FindOn<T>(*resolved);
            if (!typed)
                return c->Fail(std::string("the referenced object has no ") + TypeLabelOf(typeid(T)));
            *target = typed;
            return {};
        });
        return {};
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) { return ctx.WriteReference(v.Get()); }
};

} // namespace engine
