/*
 * Converts loosely typed values, looks up type records by name or C++ type, and uses them to read,
 * write and call members of objects by name. Lookups in the registry first run the descriptions
 * still pending, so a type's fields and operations are filled in by the first lookup. Reading JSON
 * takes two passes: the codecs store plain values at once and defer whatever names another object
 * until the tree exists. Writing goes the other way, with objects replaced by indexes into a table
 * that the write context collects. Events join the two halves: their calls are read and bound
 * here, then run through the same operation lookup that checked them.
 */
#include "platform/core/registry.hpp"

#include "platform/core/event.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/text.hpp"

#include <cxxabi.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace engine {

// An empty value gives an empty text, while a reference without an object gives "null", so the two
// stay distinct in the result.
std::string ValueText(const Value& value)
{
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Ref<Object>& r) const { return r ? r->DebugName() : "null"; }
        std::string operator()(Vec2 v) const { return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ")"; }
        std::string operator()(Vec3 v) const
        {
            return "(" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + ")";
        }
    };
    // The visitor must accept every kind a Value can hold, so a new kind that no overload takes
    // stops the build here instead of printing nothing.
    return std::visit(Visitor{}, value);
}

// from_chars skips no leading spaces and stops quietly at the first character it can't use, hence
// the trim and the test that it reached the end. " 42 " gives 42, while "42px" stops after two
// characters and is refused. An overflow sets ec, and out then keeps its old value.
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
    // The fraction is cut towards zero, so 2.9 gives 2 and -2.9 gives -2. The upper bound is
    // exclusive because 2147483647 has no float of its own; the nearest one is 2147483648, which
    // no longer fits. NaN fails both comparisons, so the negated test refuses it as well.
    if (auto* f = std::get_if<float>(&v)) {
        // Converting a float outside the range of int is undefined, so such a value is refused.
        if (!(*f >= -2147483648.0f && *f < 2147483648.0f))
            return MakeError("expected a whole number, got " + FloatText(*f));
        return static_cast<int>(*f);
    }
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
    // A float has 24 bits of precision, so large whole numbers may be rounded: 16777217 becomes
    // 16777216.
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

// Texts are compared exactly, without trimming or folding case, so "True" and " true" are errors.
// A float is refused too, whereas an int counts as true unless it is zero.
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
    // References are turned away before ValueText, which would otherwise pass off an object's
    // debug name as a text value.
    if (std::holds_alternative<Ref<Object>>(v))
        return MakeError("expected a text, got an object");
    return ValueText(v);
}

// The numbers of a text such as "1 2", "(1, 2)" or "[1, 2, 3]"; none unless there are `count`.
static std::optional<std::vector<float>> ParseNumbers(std::string_view text, size_t count)
{
    std::string t = Trim(text);
    // One matching pair of brackets is removed; a mixed pair such as "(1, 2]" stays and makes the
    // first number fail to parse.
    if (t.size() >= 2 && ((t.front() == '(' && t.back() == ')') || (t.front() == '[' && t.back() == ']')))
        t = t.substr(1, t.size() - 2);
    std::vector<float> numbers;
    const char* at = t.data();
    const char* end = t.data() + t.size();
    while (at < end) {
        // Separators may repeat, so "1,,2" still holds two numbers. The check after this loop ends
        // the scan when only separators were left at the end of the text.
        while (at < end && (*at == ' ' || *at == ',' || *at == '\t'))
            ++at;
        if (at == end)
            break;
        float f = 0;
        auto [next, ec] = std::from_chars(at, end, f);
        if (ec != std::errc() || !std::isfinite(f))
            return std::nullopt;
        numbers.push_back(f);
        at = next;
        // A number must be followed by a separator or the end. Without this, "1-2" would read as 1
        // and then -2, and so pass for two numbers.
        if (at < end && *at != ' ' && *at != ',' && *at != '\t')
            return std::nullopt;
    }
    if (numbers.size() != count)
        return std::nullopt;
    return numbers;
}

// A 3D vector loses its z here, and ValueToVec3 fills in 0 for a 2D one. A text gets no such
// leniency: it must hold exactly as many numbers as the result has parts.
Result<Vec2> ValueToVec2(const Value& v)
{
    if (auto* v2 = std::get_if<Vec2>(&v))
        return *v2;
    if (auto* v3 = std::get_if<Vec3>(&v))
        return Vec2{v3->x, v3->y};
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto n = ParseNumbers(*s, 2))
            return Vec2{(*n)[0], (*n)[1]};
        return MakeError("expected two numbers, got '" + *s + "'");
    }
    return MakeError("expected a 2D vector");
}

Result<Vec3> ValueToVec3(const Value& v)
{
    if (auto* v3 = std::get_if<Vec3>(&v))
        return *v3;
    if (auto* v2 = std::get_if<Vec2>(&v))
        return Vec3{v2->x, v2->y, 0};
    if (auto* s = std::get_if<std::string>(&v)) {
        if (auto n = ParseNumbers(*s, 3))
            return Vec3{(*n)[0], (*n)[1], (*n)[2]};
        return MakeError("expected three numbers, got '" + *s + "'");
    }
    return MakeError("expected a 3D vector");
}

// Puts the place before the message, from the outermost part inwards, and leaves out parts that
// are empty. With file "a.json", path "Canvas/Send" and member "size.x" the text begins "a.json:
// Canvas/Send: size.x: ". The place is whatever the context holds at this moment, so code that
// runs later must set it again first.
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

// The index is the object's position in refs, so the first object written gets {"$ref": 0}. There
// is no search for an earlier entry: an object written twice takes two places, both leading to it.
// The order of refs must stay as it is while the written JSON is in use.
Json WriteContext::WriteReference(Object* object)
{
    if (!object)
        return nullptr;
    refs.push_back(object);
    return Json{{"$ref", refs.size() - 1}};
}

// The search starts at the type itself and moves up through its bases, so a derived type's field
// hides a base field of the same name. FindProperty and FindOp follow the same rule. The result
// points into the type's own list and is valid only while that list doesn't change.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName)
                return &f;
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view propertyName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& p : t->properties)
            if (p.name == propertyName)
                return &p;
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

// A type counts as its own kind. Records are compared by address, so this relies on there being
// one record per type, never a copy.
bool TypeInfo::IsA(const TypeInfo& other) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other)
            return true;
    return false;
}

// Built on the first call, so registrations made during static initialization find it ready
// whatever the order of the source files.
Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

// Runs the waiting descriptions once and empties the list; later calls return at once unless more
// have been added.
void Registry::Finalize()
{
    if (finalizing_ || pending_.empty())
        return;
    // A description may look up a type, and each lookup calls Finalize again. The flag makes that
    // inner call return immediately instead of starting the list over; such a lookup may therefore
    // see a record whose fields are not filled in yet.
    finalizing_ = true;
    // Descriptions only read the records of other types (a base type), never their fields, so
    // they may run in any order.
    for (size_t i = 0; i < pending_.size(); ++i)
        pending_[i]();
    pending_.clear();
    finalizing_ = false;
}

// Narrower than FindType: a registered type not marked as a component is reported as unknown here.
const TypeInfo* Registry::Find(std::string_view name)
{
    const TypeInfo* type = FindType(name);
    return type && type->component ? type : nullptr;
}

const TypeInfo* Registry::FindType(std::string_view name)
{
    Finalize();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact C++ type only; a class derived from a registered one is not found through its
// base.
const TypeInfo* Registry::Find(std::type_index type)
{
    Finalize();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names()
{
    Finalize();
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_)
        if (info->component)
            names.push_back(name);
    return names;
}

// Gives nothing for an unknown name, for a type that is no component and for one without a create
// function, so the caller has to check the result.
std::unique_ptr<Component> Registry::Create(std::string_view name)
{
    const TypeInfo* info = Find(name);
    if (!info || !info->create)
        return nullptr;
    auto component = info->create();
    // Storing the record in the component lets TypeOf use it directly, without a lookup by C++
    // type.
    component->type_ = info;
    return component;
}

// The C++ name without its namespaces ("FileDownload", not "N7vantrel12FileDownloadE"), for types
// the registry does not know, such as records.
static std::string ReadableCppName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it has to be released with free and not with
    // delete. If it fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template names are left whole, because the last "::" may lie inside the angle brackets:
    // cutting "std::vector<engine::A>" there would leave "A>".
    if (name.find('<') == std::string::npos)
        if (size_t colons = name.rfind("::"); colons != std::string::npos)
            name.erase(0, colons + 2);
    return name;
}

const char* TypeLabelOf(const std::type_info& type)
{
    if (const TypeInfo* info = Registry::Instance().Find(std::type_index(type)))
        return info->name.c_str();
    // Labels live as long as the program; data errors may be made on any thread.
    static std::mutex mutex;
    // A map keeps its entries in place when others are added, and a label is written only once,
    // under the lock. That is why the returned pointer stays usable after the lock is released; a
    // container that moves its elements would break this.
    static std::map<std::type_index, std::string> labels;
    std::lock_guard lock(mutex);
    auto [it, added] = labels.try_emplace(std::type_index(type));
    if (added)
        it->second = ReadableCppName(type);
    return it->second.c_str();
}

// The registered type of an object: a component's own, or the one recorded for its C++ type.
static const TypeInfo* TypeOf(Object& object)
{
    // The cast fails for objects that are not components, and a component that wasn't made by
    // Registry::Create may have no record of its own. Both fall through to the lookup by dynamic
    // C++ type, which can still give null.
    if (auto* component = dynamic_cast<Component*>(&object); component && component->typeInfo())
        return component->typeInfo();
    return Registry::Instance().Find(std::type_index(typeid(object)));
}

static std::string TypeLabel(Object& object, const TypeInfo* type)
{
    return type ? type->name : TypeLabelOf(typeid(object));
}

// An object without a registered type fails in the same way as one lacking the operation, and the
// message then uses its C++ name. The arguments are handed on unchecked, so fitting them to the
// parameters is up to the operation's own call function.
Result<void> CallOperation(Object& target, std::string_view operation, const std::vector<Value>& args)
{
    const TypeInfo* type = TypeOf(target);
    const OpInfo* op = type ? type->FindOp(operation) : nullptr;
    if (!op)
        return MakeError("unknown operation '" + std::string(operation) + "' on " + TypeLabel(target, type));
    return op->call(target, args);
}

// ---- Reading members by name ------------------------------------------------------------------

namespace {

// A written value with its copy-table references replaced by the referenced objects' paths.
Json ResolveReferences(const Json& value, const WriteContext& ctx)
{
    if (value.is_object()) {
        // Only an object whose single key is "$ref" with an unsigned number counts as a reference,
        // which is the shape WriteReference produces. Anything with further keys is treated as a
        // record and searched for references inside. An index beyond the table becomes null.
        if (value.size() == 1 && value.contains("$ref") && value["$ref"].is_number_unsigned()) {
            size_t index = value["$ref"].get<size_t>();
            const Object* object = index < ctx.refs.size() ? ctx.refs[index] : nullptr;
            return object ? Json(StaticText(object)) : Json(nullptr);
        }
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = ResolveReferences(it.value(), ctx);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value)
            out.push_back(ResolveReferences(element, ctx));
        return out;
    }
    return value;
}

// JSON text whose numbers read as the floats they came from ("0.1", not "0.10000000149011612").
std::string JsonText(const Json& value)
{
    // Only floating-point numbers need this treatment; whole numbers, texts, booleans and null go
    // to dump at the end. Lists and objects are put together by hand because a dump of the whole
    // would print the numbers inside them as doubles. Keys pass through dump to get their quotes
    // and escapes.
    if (value.is_number_float())
        return FloatText(value.get<float>());
    if (value.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i)
            text += (i > 0 ? "," : "") + JsonText(value[i]);
        return text + "]";
    }
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it, first = false)
            text += (first ? "" : ",") + Json(it.key()).dump() + ":" + JsonText(it.value());
        return text + "}";
    }
    return value.dump();
}

} // namespace

// A field is preferred to a property of the same name, even if the property belongs to a more
// derived type. The context lives only for this call, so references have to be resolved to text
// before returning: their indexes mean nothing without its table.
Result<Json> ReadMemberValue(const Component& component, std::string_view name)
{
    const TypeInfo* type = TypeOf(const_cast<Component&>(component));
    if (!type)
        return MakeError("the component " + component.DebugName() + " has no registered type");
    WriteContext ctx;
    Json written;
    // The field's writer takes an untyped pointer, so the component is first converted to its
    // Object part; passing the component's address directly could give a different one.
    if (const FieldInfo* field = type->FindField(name))
        written = field->write(static_cast<const Object*>(&component), ctx);
    else if (const PropertyInfo* property = type->FindProperty(name))
        written = property->read(component, ctx);
    else
        return MakeError(type->name + " has no field or property '" + std::string(name) + "'");
    return ResolveReferences(written, ctx);
}

// A text stands without quotes only when it is the whole value. Inside a list or object it keeps
// them, so ["a"] reads as ["a"] while "a" alone reads as a.
std::string MemberText(const Json& value)
{
    if (value.is_null())
        return "none";
    if (value.is_string())
        return value.get<std::string>();
    return JsonText(value);
}

Result<std::string> ReadMember(const Component& component, std::string_view name)
{
    auto value = ReadMemberValue(component, name);
    if (!value)
        return value.error();
    return MemberText(*value);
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
    // Unsigned first: read as a signed number, a value above the signed range would wrap.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > INT32_MAX)
            return ctx.Fail("number out of range");
        out = static_cast<int>(v.get<unsigned long long>());
        return {};
    }
    // Only negative numbers, or positive ones stored as signed, get this far. A number with a
    // decimal point such as 1.0 is a floating-point value in JSON and is refused, although it is
    // whole.
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i < INT32_MIN || i > INT32_MAX)
            return ctx.Fail("number out of range");
        out = static_cast<int>(i);
        return {};
    }
    return ctx.Fail("expected a whole number");
}

Result<void> ReadInt64(const Json& v, long long& out, ReadContext& ctx)
{
    // This check comes first because is_number_integer is also true for unsigned numbers, and
    // 9223372036854775808 would turn negative when read as a signed one.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        return ctx.Fail("number out of range");
    if (!v.is_number_integer())
        return ctx.Fail("expected a whole number");
    out = v.get<long long>();
    return {};
}

// A number that a float holds; converting a larger double to float is undefined.
static bool ReadsAsFloat(const Json& v, float& out)
{
    if (!v.is_number())
        return false;
    double d = v.get<double>();
    // Written as a negation so that NaN, for which each comparison is false, is refused along with
    // infinity and values such as 1e39. On failure out is untouched.
    if (!(std::fabs(d) <= FLT_MAX))
        return false;
    out = static_cast<float>(d);
    return true;
}

Result<void> ReadFloat(const Json& v, float& out, ReadContext& ctx)
{
    // Tested apart from ReadsAsFloat, which gives the same false for both cases, so that the
    // message can tell a wrong kind from a number that is too large.
    if (!v.is_number())
        return ctx.Fail("expected a number");
    if (!ReadsAsFloat(v, out))
        return ctx.Fail("number out of range");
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

// out must have room for count floats. Elements are stored as they are read, so a bad third
// element leaves the first two already written.
Result<void> ReadFloats(const Json& v, float* out, size_t count, ReadContext& ctx)
{
    if (!v.is_array() || v.size() != count)
        return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i)
        if (!ReadsAsFloat(v[i], out[i]))
            return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    return {};
}

// Walks the keys of the JSON and not the list of fields: a key without a field is an error, while
// a field without a key keeps the value the target already had.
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
        // Extends the place shown in errors for nested records: reading "x" within "size" reports
        // "size.x". It is built from the saved name each time, as adding to ctx.member would chain
        // the fields into "size.x.y".
        ctx.member = outer + "." + it.key();
        if (auto r = field->read(target, it.value(), ctx); !r)
            return r;
    }
    // Put back so that whatever is read next with this context isn't reported under this record's
    // last field.
    ctx.member = outer;
    return {};
}

// Writes each field, including those with default values. The shared context means that references
// in nested records land in the same table as the others.
Json WriteRecordFields(const void* source, const std::vector<FieldInfo>& fields, WriteContext& ctx)
{
    Json out = Json::object();
    for (const auto& f : fields)
        out[f.name] = f.write(source, ctx);
    return out;
}

// ---- The engine's object types -----------------------------------------------------------------

static void DescribeGameObject(TypeBuilder<GameObject>& t) { t.Op(VANTREL_MEMBER(GameObject, SetActive)); }

static void DescribeTransform(TypeBuilder<Transform>& t)
{
    // The cast picks the overload of SetParent that takes a bool; the bare name would be
    // ambiguous.
    t.Op("SetParent", static_cast<void (Transform::*)(Transform*, bool)>(&Transform::SetParent))
        .Op(VANTREL_MEMBER(Transform, SetSiblingIndex))
        .Op(VANTREL_MEMBER(Transform, SetAsFirstSibling))
        .Op(VANTREL_MEMBER(Transform, SetAsLastSibling));
}

VANTREL_OBJECT_TYPE(GameObject, DescribeGameObject)
VANTREL_OBJECT_TYPE(Transform, DescribeTransform)

// ---- Events ------------------------------------------------------------------------------------

void Event::Invoke(const Value& value) const
{
    // Copies: a call may change the list it belongs to.
    auto calls = this->calls;
    // Listeners are copied before the stored calls run, so one added by such a call is first heard
    // at the next Invoke.
    auto listeners = listeners_;
    for (const auto& call : calls) {
        Object* target = call.target.Get();
        if (!target)
            continue;
        // A dynamic call gets the event's value as its single argument, and its stored arguments
        // are ignored. Other calls ignore the event's value.
        std::vector<Value> args = call.dynamic ? std::vector<Value>{value} : call.args;
        // A failed result is thrown so that RunGuarded meets it in the same form as an exception
        // raised by the operation itself.
        RunGuarded(call.operation, [&] {
            if (auto r = CallOperation(*target, call.operation, args); !r)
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
    else if (v.is_number_integer()) {
        // Whole numbers are tested before numbers in general, as is_number is true for both. So 3
        // becomes an int and 3.0 a float.
        int i = 0;
        if (auto r = ReadInt(v, i, ctx); !r)
            return r;
        call.args.emplace_back(i);
    } else if (v.is_number()) {
        float f = 0;
        if (auto r = ReadFloat(v, f, ctx); !r)
            return r;
        call.args.emplace_back(f);
    } else if (v.is_string())
        call.args.emplace_back(v.get<std::string>());
    else if (v.is_array() && v.size() == 2) {
        Vec2 vector;
        if (auto r = ReadFloats(v, &vector.x, 2, ctx); !r)
            return r;
        call.args.emplace_back(vector);
    } else if (v.is_array() && v.size() == 3) {
        Vec3 vector;
        if (auto r = ReadFloats(v, &vector.x, 3, ctx); !r)
            return r;
        call.args.emplace_back(vector);
    } else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
        auto asset = ctx.LoadAsset(v["asset"].get<std::string>(), typeid(Asset));
        if (!asset)
            return asset.error();
        // The reference in args is made from the bare pointer, so the loaded asset itself is
        // stored in keep alongside it.
        call.keep.push_back(*asset);
        call.args.emplace_back(Ref<Object>(asset->get()));
    } else if (v.is_object() && (v.contains("$ref") || v.contains("object"))) {
        Json reference = v.contains("$ref") ? v : v["object"];
        // An empty value holds the place, so later arguments keep their positions. The deferred
        // step finds it by index, since args may move its elements as it grows. The call and the
        // context are captured as pointers and must both stay where they are until the deferred
        // steps have run.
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

// Binds a call to what its target names: a game object is looked at through the type the call
// names (the object itself, its transform or one of its components); anything else, as in a copy,
// is the target itself.
static Result<void> BindCall(PersistentCall& call, Object& object, const std::string& typeName, ReadContext& ctx)
{
    Object* target = &object;
    const TypeInfo* type = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        // FindType and not Find, because the name may also be that of a type not marked as a
        // component.
        type = Registry::Instance().FindType(typeName);
        if (!type)
            return ctx.Fail("unknown component type '" + typeName + "'");
        target = type->onGameObject(*go);
        if (!target)
            return ctx.Fail("no " + typeName + " on '" + go->Path() + "'");
    } else {
        type = TypeOf(object);
    }
    // Checked while binding, so a misspelt operation fails as the data is read and not when the
    // event first fires. The target is set only after this check has passed.
    if (!type || !type->FindOp(call.operation))
        return ctx.Fail("unknown operation '" + call.operation + "' on " + TypeLabel(*target, type));
    call.target = target;
    return {};
}

Result<void> FieldCodec<Event>::Read(const Json& v, Event& out, ReadContext& ctx)
{
    out.calls.clear();
    if (!v.is_array())
        return ctx.Fail("expected a list of calls");
    // The full size is set before any call is read, because the deferred steps keep pointers to
    // the elements; growing the list in the loop would move them. For the same reason the event
    // must stay in place, with its list unchanged, until those steps have run.
    out.calls.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& c = v[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("operation") || !c["operation"].is_string())
            return ctx.Fail("a call needs \"target\" and \"operation\"");
        PersistentCall& call = out.calls[i];
        call.operation = c["operation"].get<std::string>();
        if (c.contains("dynamic")) {
            if (!c["dynamic"].is_boolean())
                return ctx.Fail("a call's \"dynamic\" must be true or false");
            call.dynamic = c["dynamic"].get<bool>();
        }
        std::string typeName = "GameObject";
        if (c.contains("component")) {
            if (!c["component"].is_string())
                return ctx.Fail("a call's \"component\" must be a type name");
            typeName = c["component"].get<std::string>();
        }
        // "argument" is a short form for a single value. If both forms are present, its value
        // comes first and those of "args" follow.
        if (c.contains("argument"))
            if (auto r = ReadArgument(c["argument"], ctx, call); !r)
                return r;
        if (c.contains("args")) {
            if (!c["args"].is_array())
                return ctx.Fail("a call's \"args\" must be a list");
            for (const auto& a : c["args"])
                if (auto r = ReadArgument(a, ctx, call); !r)
                    return r;
        }
        Json reference = c["target"];
        ReadContext* context = &ctx;
        PersistentCall* target = &call;
        // By the time the deferred step runs, the context has moved on to other members, so the
        // place is copied now and set again there. Without it, a binding error would name
        // whichever member was read last.
        std::string file = ctx.file, path = ctx.objectPath, member = ctx.member;
        ctx.Defer([=]() -> Result<void> {
            context->file = file;
            context->objectPath = path;
            context->member = member;
            auto resolved = context->ResolveObject(reference);
            if (!resolved)
                return resolved.error();
            if (!*resolved)
                return context->Fail("a call's target is none");
            return BindCall(*target, **resolved, typeName, *context);
        });
    }
    return {};
}

// No "component" is written, because the target is the bound object itself. On reading, BindCall
// takes a component's type from the object, and a game object matches the default "GameObject".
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
            else if (auto* v2 = std::get_if<Vec2>(&a))
                args.push_back(Json::array({v2->x, v2->y}));
            else if (auto* v3 = std::get_if<Vec3>(&a))
                args.push_back(Json::array({v3->x, v3->y, v3->z}));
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
