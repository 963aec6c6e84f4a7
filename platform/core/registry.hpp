// The one registry of component and record types: their fields (read from scene data and written
// again when an object is copied) and their public operations (called by controls, delayed calls,
// animation events and the runner, all by name).
//
// A component class describes itself once:
//
//   void SceneManager::Describe(engine::TypeBuilder<SceneManager>& t)
//   {
//       t.Field(VANTREL_MEMBER(SceneManager, nextScene)).Op(VANTREL_MEMBER(SceneManager, GotoScene));
//   }
//   VANTREL_COMPONENT(SceneManager)
//
// `VANTREL_MEMBER` (member.hpp) names a member once, so its data name cannot drift from it by a
// typo. Where the data name differs from the member, or is a C++ keyword, the name is written out:
// `t.Field("imageType", &Image::type)`, or an operation named "delete" (`&Keypad::Delete`).
//
// Plain records (elements of lists set in a scene) have the same `Describe` with a `RecordBuilder`.
// The engine's own object types, `GameObject` and `Transform`, are registered the same way (with
// `VANTREL_OBJECT_TYPE`), so bindings reach their operations as they reach a component's; they are
// not component types, so scene data cannot add them to an object.
//
// A type may also list read-only properties beside its fields: values its getters compute
// (`t.Property(VANTREL_MEMBER(AudioSource, isPlaying))`). Scene data never sets them and copies never
// write them; the runner and tests read fields and properties alike by name (`ReadMember`).
//
// Registration runs from static initialisers and records each type at once; descriptions run lazily
// at the first lookup, so a type may name a base type that registers later or in another file.
// Field codecs are in codecs.hpp.
#pragma once

#include "platform/core/codecs.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// An argument of a bound operation. Vectors come from data as lists of 2 or 3 numbers.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, Vec2, Vec3>;
std::string ValueText(const Value& value);

struct OpInfo {
    std::string name;
    std::vector<std::string> params;
    // Converts every argument first and calls only when all convert; a bad argument, a wrong count
    // or a target of another type is an error and nothing is called.
    std::function<Result<void>(Object& target, const std::vector<Value>& args)> call;
};

// A read-only property: the value a getter computes, in the form a field's codec writes.
struct PropertyInfo {
    std::string name;
    std::function<Json(const Object& source, WriteContext& ctx)> read;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    const TypeInfo* base = nullptr;
    // Scene data may add a component type to an object; the engine's object types it may not.
    bool component = false;
    std::function<std::unique_ptr<Component>()> create;
    // The object of this type that a game object is or carries, if any: what a binding naming
    // this type on that object calls.
    std::function<Object*(GameObject&)> onGameObject;
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<OpInfo> ops;

    // All three look through the base types too.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const PropertyInfo* FindProperty(std::string_view propertyName) const;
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
// A vector from a vector (a 3D one loses z, a 2D one gets z 0) or from a text of numbers
// ("1 2", "(1, 2)", "[1, 2, 3]").
Result<Vec2> ValueToVec2(const Value& v);
Result<Vec3> ValueToVec3(const Value& v);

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
template <>
struct ArgConverter<Vec2> {
    static Result<Vec2> From(const Value& v) { return ValueToVec2(v); }
    static const char* Name() { return "vector2"; }
};
template <>
struct ArgConverter<Vec3> {
    static Result<Vec3> From(const Value& v) { return ValueToVec3(v); }
    static const char* Name() { return "vector3"; }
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
            if (T* t = FindOn<T>(o))
                return t;
            return MakeError(std::string("expected a reference to a ") + TypeLabelOf(typeid(T)));
        }
        return MakeError("expected an object reference");
    }
    static const char* Name() { return "object"; }
};

class Registry;

template <typename T>
class TypeBuilder : public RecordBuilder<T> {
public:
    TypeBuilder(TypeInfo& info) : RecordBuilder<T>(info.fields), info_(info) {}

    template <typename M, typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, M C::*member)
    {
        RecordBuilder<T>::Field(std::move(name), member);
        return *this;
    }

    // A read-only property computed by a getter member, or by a function of the object.
    template <typename R, typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Property(std::string name, R (C::*getter)() const)
    {
        return Property(std::move(name), [getter](const T& self) { return (self.*getter)(); });
    }

    template <typename F>
        requires std::is_invocable_v<F, const T&>
    TypeBuilder& Property(std::string name, F getter)
    {
        using R = std::decay_t<std::invoke_result_t<F, const T&>>;
        PropertyInfo info;
        info.name = std::move(name);
        info.read = [getter](const Object& source, WriteContext& ctx) -> Json {
            return FieldCodec<R>::Write(getter(dynamic_cast<const T&>(source)), ctx);
        };
        info_.properties.push_back(std::move(info));
        return *this;
    }

    // Inherit the fields, properties and operations of a registered base class.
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

    // An operation without parameters given by a callable on the component, for families of
    // operations that differ only by data and are registered from a table or a loop.
    template <typename F>
        requires std::is_invocable_v<const F&, T&>
    TypeBuilder& OpCall(std::string name, F fn)
    {
        AddOp<void, T>(std::move(name), [fn](T& self) { fn(self); });
        return *this;
    }

    // A numbered family of operations without parameters, `prefix` followed by each number from
    // `first` to `last` in decimal ("plusbtn1" to "plusbtn16"), each calling `fn` with its number.
    // The family is written once, so no member of it can be missed or named twice by hand.
    template <typename R, typename C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& OpRange(const std::string& prefix, int first, int last, R (C::*fn)(int))
    {
        return OpRange(prefix, first, last, [fn](T& self, int number) { (static_cast<C&>(self).*fn)(number); });
    }

    // The same with a callable on the component and the number, for families that also carry data
    // of their own (a page of day handlers).
    template <typename F>
        requires std::is_invocable_v<const F&, T&, int>
    TypeBuilder& OpRange(const std::string& prefix, int first, int last, F fn)
    {
        for (int number = first; number <= last; ++number)
            AddOp<void, T>(prefix + std::to_string(number), [fn, number](T& self) { fn(self, number); });
        return *this;
    }

private:
    template <typename R, typename C, typename... A, typename F>
    void AddOp(std::string name, F fn)
    {
        OpInfo op;
        op.name = name;
        (op.params.push_back(ArgConverter<std::decay_t<A>>::Name()), ...);
        std::string typeName = info_.name;
        op.call = [fn, name, typeName](Object& target, const std::vector<Value>& args) -> Result<void> {
            T* self = dynamic_cast<T*>(&target);
            if (!self)
                return MakeError("operation '" + name + "' of " + typeName + " called on " + target.DebugName());
            // An operation without parameters ignores what it is given, as a dynamic binding passes
            // the control's value to every call.
            if (sizeof...(A) != 0 && args.size() != sizeof...(A))
                return MakeError("operation '" + name + "' on " + typeName + " takes " +
                                 std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size()));
            auto converted = Convert<A...>(args, std::index_sequence_for<A...>{});
            if (!converted)
                return MakeError("operation '" + name + "' on " + typeName + ": " + converted.error().message);
            std::apply([&](auto&&... values) { fn(static_cast<C&>(*self), std::move(values)...); },
                       std::move(*converted));
            return {};
        };
        info_.ops.push_back(std::move(op));
    }

    // Every argument converted, or the first that does not convert.
    template <typename... A, size_t... I>
    static Result<std::tuple<std::decay_t<A>...>> Convert(const std::vector<Value>& args, std::index_sequence<I...>)
    {
        std::tuple<Result<std::decay_t<A>>...> results{ArgConverter<std::decay_t<A>>::From(args[I])...};
        std::optional<Error> failed;
        auto check = [&](const auto& r, size_t index) {
            if (!failed && !r.ok())
                failed = Error{"argument " + std::to_string(index + 1) + ": " + r.error().message};
        };
        (check(std::get<I>(results), I), ...);
        (void)check;
        (void)results;
        if (failed)
            return *failed;
        return std::tuple<std::decay_t<A>...>{std::move(std::get<I>(results)).value()...};
    }

    TypeInfo& info_;
};

class Registry {
public:
    static Registry& Instance();

    // A component type; scene data names it in "type".
    template <typename T>
    bool Add(std::string name)
    {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Record<T>(std::move(name));
        info.component = true;
        if constexpr (!std::is_abstract_v<T>)
            info.create = [] { return std::make_unique<T>(); };
        info.onGameObject = [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
        pending_.push_back([&info] {
            TypeBuilder<T> builder(info);
            if constexpr (requires { T::Describe(builder); })
                T::Describe(builder);
        });
        return true;
    }

    // One of the engine's own object types, described by `describe`.
    template <typename T>
    bool AddObjectType(std::string name, void (*describe)(TypeBuilder<T>&))
    {
        static_assert(std::is_base_of_v<Object, T> && !std::is_base_of_v<Component, T>);
        TypeInfo& info = Record<T>(std::move(name));
        info.onGameObject = [](GameObject& go) -> Object* { return FindOn<T>(&go); };
        pending_.push_back([&info, describe] {
            TypeBuilder<T> builder(info);
            describe(builder);
        });
        return true;
    }

    // A component type by name.
    const TypeInfo* Find(std::string_view name);
    // Any registered type by name: a component type or one of the engine's object types.
    const TypeInfo* FindType(std::string_view name);
    const TypeInfo* Find(std::type_index type);
    template <typename T>
    const TypeInfo* Find()
    {
        return Find(std::type_index(typeid(T)));
    }
    // The names of the component types.
    std::vector<std::string> Names();

    // Creates a component of a registered type; none for an unknown or abstract type.
    std::unique_ptr<Component> Create(std::string_view name);

private:
    template <typename T>
    TypeInfo& Record(std::string name)
    {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cpp = typeid(T);
        TypeInfo& raw = *info;
        byName_[name] = &raw;
        byType_[typeid(T)] = &raw;
        owned_.push_back(std::move(info));
        return raw;
    }

    void Finalize();

    std::vector<std::function<void()>> pending_;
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
    // Every type is recorded when it registers, so the base is found even before its own
    // description has run.
    info_.base = Registry::Instance().Find<B>();
    return *this;
}

// Calls an operation by name with arguments; errors name the type and the operation. The target is
// a component or one of the engine's object types (a game object, a transform).
Result<void> CallOperation(Object& target, std::string_view operation, const std::vector<Value>& args);

// The value of a component's field or read-only property by name, as its codec writes it but with
// each reference given as the referenced object's path (null for none).
Result<Json> ReadMemberValue(const Component& component, std::string_view name);
// The same value as display text: "true"/"false", numbers in their shortest text, texts as they
// are, references as object paths or "none", lists and records as JSON text.
Result<std::string> ReadMember(const Component& component, std::string_view name);
std::string MemberText(const Json& value);

// Runs a handler at the dispatch boundary: an error is logged with `label` and the frame goes on.
void RunGuarded(std::string_view label, const std::function<void()>& handler);

#define VANTREL_CONCAT_INNER(a, b) a##b
#define VANTREL_CONCAT(a, b) VANTREL_CONCAT_INNER(a, b)
#define VANTREL_COMPONENT(Type)                                                                              \
    static const bool VANTREL_CONCAT(registered_, __LINE__) = ::engine::Registry::Instance().Add<Type>(#Type);
#define VANTREL_COMPONENT_AS(Type, Name)                                                                     \
    static const bool VANTREL_CONCAT(registered_, __LINE__) = ::engine::Registry::Instance().Add<Type>(Name);
#define VANTREL_OBJECT_TYPE(Type, describe)                                                                  \
    static const bool VANTREL_CONCAT(registered_, __LINE__) =                                                \
        ::engine::Registry::Instance().AddObjectType<Type>(#Type, describe);

} // namespace engine
