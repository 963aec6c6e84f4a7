// The one registry of component and record types: their fields (read from scene data and written
// again when an object is copied) and their public operations (called by controls, delayed calls,
// animation events and the runner, all by name).
//
// A component class describes itself once:
//
//   void SceneManager::Describe(engine::TypeBuilder<SceneManager>& t)
//   {
//       t.Field("nextScene", &SceneManager::nextScene).Op("GotoScene", &SceneManager::GotoScene);
//   }
//   VANTREL_COMPONENT(SceneManager)
//
// Plain records (elements of lists set in a scene) have the same `Describe` with a `RecordBuilder`.
// Registration runs from static initialisers; descriptions are read lazily at the first lookup, so a
// type may name a base type that registers in another file.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// An argument of a bound operation.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;
std::string ValueText(const Value& value);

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

struct FieldInfo {
    std::string name;
    std::function<Result<void>(void* target, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* source, WriteContext& ctx)> write;
};

struct OpInfo {
    std::string name;
    std::vector<std::string> params;
    std::function<void(Component& target, const std::vector<Value>& args)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OpInfo* FindOp(std::string_view opName) const;
    bool IsA(const TypeInfo& other) const;
};

// Converts an argument to a parameter type; errors say what was expected.
template <typename P, typename = void>
struct ArgConverter;

Result<int> ValueToInt(const Value& v);
Result<float> ValueToFloat(const Value& v);
Result<bool> ValueToBool(const Value& v);
Result<std::string> ValueToString(const Value& v);

template <>
struct ArgConverter<int> {
    static Result<int> From(const Value& v) { return ValueToInt(v); }
    static const char* Name() { return "int"; }
};
template <>
struct ArgConverter<float> {
    static Result<float> From(const Value& v) { return ValueToFloat(v); }
    static const char* Name() { return "float"; }
};
template <>
struct ArgConverter<bool> {
    static Result<bool> From(const Value& v) { return ValueToBool(v); }
    static const char* Name() { return "bool"; }
};
template <>
struct ArgConverter<std::string> {
    static Result<std::string> From(const Value& v) { return ValueToString(v); }
    static const char* Name() { return "string"; }
};
template <typename E>
struct ArgConverter<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Result<E> From(const Value& v)
    {
        auto i = ValueToInt(v);
        if (!i)
            return i.error();
        return static_cast<E>(*i);
    }
    static const char* Name() { return "int"; }
};
template <typename T>
struct ArgConverter<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Result<T*> From(const Value& v)
    {
        if (std::holds_alternative<std::monostate>(v))
            return static_cast<T*>(nullptr);
        if (auto* r = std::get_if<Ref<Object>>(&v)) {
            Object* o = r->Get();
            if (!o)
                return static_cast<T*>(nullptr);
            if (auto* t = dynamic_cast<T*>(o))
                return t;
            if constexpr (std::is_base_of_v<Component, T>) {
                if (auto* go = dynamic_cast<GameObject*>(o))
                    if (auto* c = go->GetComponent<T>())
                        return c;
            }
            return MakeError("expected a reference of another type");
        }
        return MakeError("expected an object reference");
    }
    static const char* Name() { return "object"; }
};

class Registry;

template <typename T>
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <typename M>
    RecordBuilder& Field(std::string name, M T::*member)
    {
        FieldInfo info;
        info.name = name;
        // Components are passed as `Component*`, records as themselves.
        info.read = [member](void* target, const Json& value, ReadContext& ctx) -> Result<void> {
            return FieldCodec<M>::Read(value, Cast(target)->*member, ctx);
        };
        info.write = [member](const void* source, WriteContext& ctx) -> Json {
            return FieldCodec<M>::Write(Cast(const_cast<void*>(source))->*member, ctx);
        };
        fields_.push_back(std::move(info));
        return *this;
    }

protected:
    static T* Cast(void* p)
    {
        if constexpr (std::is_base_of_v<Component, T>)
            return dynamic_cast<T*>(static_cast<Component*>(p));
        else
            return static_cast<T*>(p);
    }

    std::vector<FieldInfo>& fields_;
};

template <typename T>
class TypeBuilder : public RecordBuilder<T> {
public:
    TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info.fields), info_(info) {}

    template <typename M>
    TypeBuilder& Field(std::string name, M T::*member)
    {
        RecordBuilder<T>::Field(std::move(name), member);
        return *this;
    }

    // Inherit the fields and operations of a registered base class.
    template <typename B>
    TypeBuilder& Base();

    template <typename R, typename C, typename... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Op(std::string name, R (C::*fn)(A...))
    {
        AddOp<R, C, A...>(std::move(name), [fn](C& c, A... args) { return (c.*fn)(std::forward<A>(args)...); });
        return *this;
    }

    template <typename R, typename C, typename... A>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Op(std::string name, R (C::*fn)(A...) const)
    {
        AddOp<R, C, A...>(std::move(name), [fn](C& c, A... args) { return (c.*fn)(std::forward<A>(args)...); });
        return *this;
    }

private:
    template <typename R, typename C, typename... A, typename F>
    void AddOp(std::string name, F fn)
    {
        OpInfo op;
        op.name = name;
        (op.params.push_back(ArgConverter<std::decay_t<A>>::Name()), ...);
        op.call = [fn, name](Component& target, const std::vector<Value>& args) {
            if (args.size() != sizeof...(A) && !(sizeof...(A) == 0))
                throw std::runtime_error("operation '" + name + "' takes " + std::to_string(sizeof...(A)) +
                                         " argument(s)");
            Call<R, C, A...>(fn, static_cast<C&>(dynamic_cast<T&>(target)), args,
                             std::index_sequence_for<A...>{});
        };
        info_.ops.push_back(std::move(op));
    }

    template <typename R, typename C, typename... A, typename F, size_t... I>
    static void Call(F& fn, C& target, const std::vector<Value>& args, std::index_sequence<I...>)
    {
        auto converted = std::make_tuple(ArgConverter<std::decay_t<A>>::From(args[I])...);
        auto check = [](const auto& r) {
            if (!r.ok())
                throw std::runtime_error(r.error().message);
        };
        (check(std::get<I>(converted)), ...);
        (void)converted;
        (void)check;
        fn(target, std::move(std::get<I>(converted)).value()...);
    }

    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Instance();

    template <typename T>
    bool Add(std::string name)
    {
        pending_.push_back([name](Registry& r) {
            auto info = std::make_unique<TypeInfo>();
            info->name = name;
            info->cpp = typeid(T);
            info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            if constexpr (!std::is_abstract_v<T>)
                info->create = [] { return std::make_unique<T>(); };
            TypeInfo* raw = info.get();
            r.byName_[name] = raw;
            r.byType_[typeid(T)] = raw;
            r.owned_.push_back(std::move(info));
            TypeBuilder<T> builder(*raw);
            if constexpr (requires { T::Describe(builder); })
                T::Describe(builder);
        });
        return true;
    }

    const TypeInfo* Find(std::string_view name);
    const TypeInfo* Find(std::type_index type);
    template <typename T>
    const TypeInfo* Find()
    {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<std::string> Names();

    // Creates a component of a registered type; none for an unknown or abstract type.
    std::unique_ptr<Component> Create(std::string_view name);

private:
    void Finalize();

    std::vector<std::function<void(Registry&)>> pending_;
    std::vector<std::unique_ptr<TypeInfo>> owned_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    bool finalizing_ = false;
};

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base()
{
    static_assert(std::is_base_of_v<B, T>);
    info_.base = Registry::Instance().Find<B>();
    return *this;
}

// Calls an operation by name with arguments; errors name the type and the operation.
Result<void> CallOperation(Component& target, std::string_view operation, const std::vector<Value>& args);

// Runs a handler at the dispatch boundary: an error is logged with `label` and the frame goes on.
void RunGuarded(std::string_view label, const std::function<void()>& handler);

#define VANTREL_CONCAT_INNER(a, b) a##b
#define VANTREL_CONCAT(a, b) VANTREL_CONCAT_INNER(a, b)
#define VANTREL_COMPONENT(Type)                                                                              \
    static const bool VANTREL_CONCAT(registered_, __LINE__) = ::engine::Registry::Instance().Add<Type>(#Type);
#define VANTREL_COMPONENT_AS(Type, Name)                                                                     \
    static const bool VANTREL_CONCAT(registered_, __LINE__) = ::engine::Registry::Instance().Add<Type>(Name);

// ---- Field codecs ------------------------------------------------------------------------------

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
template <>
struct FieldCodec<Color> {
    static Result<void> Read(const Json& v, Color& out, ReadContext& ctx) { return ReadFloats(v, &out.r, 4, ctx); }
    static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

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
        return ReadRecordFields(v, &out, RecordFieldsOf<T>(), ctx, typeid(T).name());
    }
    static Json Write(const T& v, WriteContext& ctx) { return WriteRecordFields(&v, RecordFieldsOf<T>(), ctx); }
};

// A reference field: a path in the file (or a copy-table entry); for a component type, the
// component of that type on the named object.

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
            Object* object = *resolved;
            if (!object)
                return {};
            T* typed = dynamic_cast<T*>(object);
            if (!typed) {
                if (auto* go = dynamic_cast<GameObject*>(object)) {
                    if constexpr (std::is_base_of_v<Component, T>)
                        typed = go->GetComponent<T>();
                    else if constexpr (std::is_same_v<T, Transform>)
                        typed = &go->transform();
                }
            }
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
