#include "platform/core/registry.hpp"

#include "platform/core/event.hpp"
#include "platform/core/text.hpp"

#include <charconv>
#include <cmath>

namespace engine {

std::string ValueText(const Value& value)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<Object>& r) const { return r ? r->DebugName() : "null"; }
    };
    return std::visit(Visitor{}, value);
}

static bool ParseInt(std::string_view text, int& out)
{
    std::string t = Trim(text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty();
}

Result<int> ValueToInt(const Value& v)
{
    if (auto* i = std::get_if<int>(&v))
        return *i;
    if (auto* f = std::get_if<float>(&v))
        return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) {
        int i = 0;
        if (ParseInt(*s, i))
            return i;
        return MakeError("expected a whole number, got '" + *s + "'");
    }
    return MakeError("expected a whole number");
}

Result<float> ValueToFloat(const Value& v)
{
    if (auto* f = std::get_if<float>(&v))
        return *f;
    if (auto* i = std::get_if<int>(&v))
        return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&v)) {
        std::string t = Trim(*s);
        float f = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), f);
        if (ec == std::errc() && end == t.data() + t.size() && !t.empty())
            return f;
        return MakeError("expected a number, got '" + *s + "'");
    }
    return MakeError("expected a number");
}

Result<bool> ValueToBool(const Value& v)
{
    if (auto* b = std::get_if<bool>(&v))
        return *b;
    if (auto* i = std::get_if<int>(&v))
        return *i != 0;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true" || *s == "on" || *s == "1")
            return true;
        if (*s == "false" || *s == "off" || *s == "0")
            return false;
        return MakeError("expected true or false, got '" + *s + "'");
    }
    return MakeError("expected true or false");
}

Result<std::string> ValueToString(const Value& v)
{
    if (std::holds_alternative<std::monostate>(v))
        return std::string();
    if (std::holds_alternative<Ref<Object>>(v))
        return MakeError("expected a text, got an object");
    return ValueText(v);
}

Error ReadContext::Fail(std::string_view what) const
{
    std::string message = file.empty() ? "" : file + ": ";
    if (!objectPath.empty())
        message += objectPath + ": ";
    if (!member.empty())
        message += member + ": ";
    message += what;
    return Error{message};
}

Json WriteContext::WriteReference(Object* object)
{
    if (!object)
        return nullptr;
    refs.push_back(object);
    return Json{{"$ref", refs.size() - 1}};
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view opName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->ops)
            if (op.name == opName)
                return &op;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

void Registry::Finalize()
{
    if (finalizing_)
        return;
    finalizing_ = true;
    // Running a description may look up a base type, which finalizes it first.
    while (!pending_.empty()) {
        auto job = std::move(pending_.front());
        pending_.erase(pending_.begin());
        job(*this);
    }
    finalizing_ = false;
}

const TypeInfo* Registry::Find(std::string_view name)
{
    Finalize();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type)
{
    auto it = byType_.find(type);
    if (it != byType_.end())
        return it->second;
    Finalize();
    it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names()
{
    Finalize();
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_)
        names.push_back(name);
    return names;
}

std::unique_ptr<Component> Registry::Create(std::string_view name)
{
    const TypeInfo* info = Find(name);
    if (!info || !info->create)
        return nullptr;
    auto component = info->create();
    component->type_ = info;
    return component;
}

const char* TypeLabelOf(const std::type_info& type)
{
    if (const TypeInfo* info = Registry::Instance().Find(std::type_index(type)))
        return info->name.c_str();
    if (type == typeid(GameObject))
        return "GameObject";
    if (type == typeid(Transform))
        return "Transform";
    return type.name();
}

Result<void> CallOperation(Component& target, std::string_view operation, const std::vector<Value>& args)
{
    const TypeInfo* type = target.typeInfo();
    if (!type)
        type = Registry::Instance().Find(std::type_index(typeid(target)));
    const OpInfo* op = type ? type->FindOp(operation) : nullptr;
    if (!op)
        return MakeError("unknown operation '" + std::string(operation) + "' on " + target.TypeName());
    if (!op->params.empty() && args.size() != op->params.size())
        return MakeError("operation '" + std::string(operation) + "' on " + target.TypeName() + " takes " +
                         std::to_string(op->params.size()) + " argument(s), got " + std::to_string(args.size()));
    op->call(target, args);
    return {};
}

// ---- Field codecs ------------------------------------------------------------------------------

Result<void> ReadBool(const Json& v, bool& out, ReadContext& ctx)
{
    if (!v.is_boolean())
        return ctx.Fail("expected true or false");
    out = v.get<bool>();
    return {};
}

Result<void> ReadInt(const Json& v, int& out, ReadContext& ctx)
{
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX)
            return ctx.Fail("number out of range");
        out = static_cast<int>(i);
        return {};
    }
    if (v.is_number_unsigned() && v.get<unsigned long long>() <= INT32_MAX) {
        out = static_cast<int>(v.get<unsigned long long>());
        return {};
    }
    return ctx.Fail("expected a whole number");
}

Result<void> ReadInt64(const Json& v, long long& out, ReadContext& ctx)
{
    if (!v.is_number_integer())
        return ctx.Fail("expected a whole number");
    out = v.get<long long>();
    return {};
}

Result<void> ReadFloat(const Json& v, float& out, ReadContext& ctx)
{
    if (!v.is_number())
        return ctx.Fail("expected a number");
    out = v.get<float>();
    return {};
}

Result<void> ReadDouble(const Json& v, double& out, ReadContext& ctx)
{
    if (!v.is_number())
        return ctx.Fail("expected a number");
    out = v.get<double>();
    return {};
}

Result<void> ReadString(const Json& v, std::string& out, ReadContext& ctx)
{
    if (!v.is_string())
        return ctx.Fail("expected a text");
    out = v.get<std::string>();
    return {};
}

Result<void> ReadFloats(const Json& v, float* out, size_t count, ReadContext& ctx)
{
    if (!v.is_array() || v.size() != count)
        return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number())
            return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
        out[i] = v[i].get<float>();
    }
    return {};
}

Result<void> ReadRecordFields(const Json& v, void* target, const std::vector<FieldInfo>& fields, ReadContext& ctx,
                              std::string_view typeName)
{
    if (!v.is_object())
        return ctx.Fail("expected an object");
    std::string outer = ctx.member;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key())
                field = &f;
        if (!field)
            return ctx.Fail("unknown field '" + it.key() + "' in " + std::string(typeName));
        ctx.member = outer + "." + it.key();
        if (auto r = field->read(target, it.value(), ctx); !r)
            return r;
    }
    ctx.member = outer;
    return {};
}

Json WriteRecordFields(const void* source, const std::vector<FieldInfo>& fields, WriteContext& ctx)
{
    Json out = Json::object();
    for (const auto& f : fields)
        out[f.name] = f.write(source, ctx);
    return out;
}

// ---- Events ------------------------------------------------------------------------------------

bool GameObjectHasOperation(std::string_view operation) { return operation == "SetActive"; }

Result<void> CallGameObjectOperation(GameObject& target, std::string_view operation, const std::vector<Value>& args)
{
    if (operation == "SetActive") {
        if (args.size() != 1)
            return MakeError("operation 'SetActive' on GameObject takes 1 argument(s)");
        auto on = ValueToBool(args[0]);
        if (!on)
            return on.error();
        target.SetActive(*on);
        return {};
    }
    return MakeError("unknown operation '" + std::string(operation) + "' on GameObject");
}

void Event::Invoke(const Value& value) const
{
    // Copies: a call may change the list it belongs to.
    auto calls = this->calls;
    auto listeners = listeners_;
    for (const auto& call : calls) {
        Object* target = call.target.Get();
        if (!target)
            continue;
        std::vector<Value> args = call.dynamic ? std::vector<Value>{value} : call.args;
        RunGuarded(call.operation, [&] {
            Result<void> r;
            if (auto* go = dynamic_cast<GameObject*>(target))
                r = CallGameObjectOperation(*go, call.operation, args);
            else if (auto* c = dynamic_cast<Component*>(target))
                r = CallOperation(*c, call.operation, args);
            if (!r)
                throw std::runtime_error(r.error().message);
        });
    }
    for (const auto& listener : listeners)
        RunGuarded("listener", [&] { listener(value); });
}

// Appends one argument of a call; object arguments are resolved once the tree exists.
static Result<void> ReadArgument(const Json& v, ReadContext& ctx, PersistentCall& call)
{
    if (v.is_null())
        call.args.emplace_back();
    else if (v.is_boolean())
        call.args.emplace_back(v.get<bool>());
    else if (v.is_number_integer())
        call.args.emplace_back(v.get<int>());
    else if (v.is_number())
        call.args.emplace_back(v.get<float>());
    else if (v.is_string())
        call.args.emplace_back(v.get<std::string>());
    else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
        auto asset = ctx.LoadAsset(v["asset"].get<std::string>(), typeid(Asset));
        if (!asset)
            return asset.error();
        call.keep.push_back(*asset);
        call.args.emplace_back(Ref<Object>(asset->get()));
    } else if (v.is_object() && (v.contains("$ref") || v.contains("object"))) {
        Json reference = v.contains("$ref") ? v : v["object"];
        size_t index = call.args.size();
        call.args.emplace_back();
        PersistentCall* target = &call;
        ReadContext* context = &ctx;
        ctx.Defer([=]() -> Result<void> {
            auto resolved = context->ResolveObject(reference);
            if (!resolved)
                return resolved.error();
            target->args[index] = Ref<Object>(*resolved);
            return {};
        });
    } else
        return ctx.Fail("unsupported argument");
    return {};
}

Result<void> FieldCodec<Event>::Read(const Json& v, Event& out, ReadContext& ctx)
{
    out.calls.clear();
    if (!v.is_array())
        return ctx.Fail("expected a list of calls");
    out.calls.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& c = v[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("operation") || !c["operation"].is_string())
            return ctx.Fail("a call needs \"target\" and \"operation\"");
        PersistentCall& call = out.calls[i];
        call.operation = c["operation"].get<std::string>();
        call.dynamic = c.value("dynamic", false);
        if (c.contains("argument"))
            if (auto r = ReadArgument(c["argument"], ctx, call); !r)
                return r;
        if (c.contains("args") && c["args"].is_array())
            for (const auto& a : c["args"])
                if (auto r = ReadArgument(a, ctx, call); !r)
                    return r;
        std::string componentName = c.value("component", std::string("GameObject"));
        Json reference = c["target"];
        ReadContext* context = &ctx;
        PersistentCall* target = &call;
        std::string file = ctx.file, path = ctx.objectPath, member = ctx.member;
        ctx.Defer([=]() -> Result<void> {
            context->file = file;
            context->objectPath = path;
            context->member = member;
            auto resolved = context->ResolveObject(reference);
            if (!resolved)
                return resolved.error();
            Object* object = *resolved;
            if (!object)
                return context->Fail("a call's target is none");
            if (dynamic_cast<Component*>(object)) {
                // A copy names the component itself.
                auto* component = static_cast<Component*>(object);
                if (!component->typeInfo() || !component->typeInfo()->FindOp(target->operation))
                    return context->Fail("unknown operation '" + target->operation + "' on " + component->TypeName());
                target->target = object;
                return {};
            }
            auto* go = dynamic_cast<GameObject*>(object);
            if (!go)
                return context->Fail("a call's target is not an object");
            if (componentName == "GameObject") {
                if (!GameObjectHasOperation(target->operation))
                    return context->Fail("unknown operation '" + target->operation + "' on GameObject");
                target->target = object;
                return {};
            }
            const TypeInfo* type = Registry::Instance().Find(componentName);
            if (!type)
                return context->Fail("unknown component type '" + componentName + "'");
            Component* found = nullptr;
            for (const auto& comp : go->components())
                if (comp->typeInfo() && comp->typeInfo()->IsA(*type)) {
                    found = comp.get();
                    break;
                }
            if (!found)
                return context->Fail("no " + componentName + " on '" + go->Path() + "'");
            if (!type->FindOp(target->operation))
                return context->Fail("unknown operation '" + target->operation + "' on " + componentName);
            target->target = found;
            return {};
        });
    }
    return {};
}

Json FieldCodec<Event>::Write(const Event& v, WriteContext& ctx)
{
    Json out = Json::array();
    for (const auto& call : v.calls) {
        Json c;
        c["target"] = ctx.WriteReference(call.target.Get());
        c["operation"] = call.operation;
        c["dynamic"] = call.dynamic;
        Json args = Json::array();
        for (const auto& a : call.args) {
            if (std::holds_alternative<std::monostate>(a))
                args.push_back(nullptr);
            else if (auto* b = std::get_if<bool>(&a))
                args.push_back(*b);
            else if (auto* i = std::get_if<int>(&a))
                args.push_back(*i);
            else if (auto* f = std::get_if<float>(&a))
                args.push_back(*f);
            else if (auto* s = std::get_if<std::string>(&a))
                args.push_back(*s);
            else if (Object* o = std::get<Ref<Object>>(a).Get(); auto* asset = dynamic_cast<Asset*>(o))
                args.push_back(Json{{"asset", asset->path}});
            else
                args.push_back(ctx.WriteReference(o));
        }
        c["args"] = args;
        out.push_back(c);
    }
    return out;
}

} // namespace engine
