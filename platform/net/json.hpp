// Two readers of JSON records into C++ structs that describe their fields once:
//
//     struct API_Result {
//         std::string status;
//         std::string message;
//         static void Describe(engine::JsonSchema<API_Result>& schema)
//         {
//             schema.Field(VANTREL_MEMBER(API_Result, status)).Field(VANTREL_MEMBER(API_Result, message));
//         }
//     };
//
// `ReadRecord<T>` is the strict record reader of the JSON package: a value that cannot become the
// field's type is an error, and numbers, booleans and numeric strings convert where the package
// converts them. `MapFields<T>` is the engine's lenient field mapper: a value of the wrong type
// leaves the field's default. Both take fields by name, keep defaults for missing fields and ignore
// fields they do not know. Field types: std::string, int, float, double, bool, described records, and
// std::vector of any of these.
//
// Texts are parsed with nlohmann-json's event parser into a small tree of our own, nested at most
// `kJsonMaxDepth` deep, so no input text of any size or shape can exhaust the stack.
#pragma once

#include "platform/core/member.hpp"
#include "platform/core/result.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Arrays and objects may be nested this deep; a text nested deeper is rejected while it is parsed.
inline constexpr std::size_t kJsonMaxDepth = 256;

struct JsonMember;

// A parsed JSON value.
struct JsonValue {
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;   // Kind::Integer (negative whole numbers)
    std::uint64_t whole = 0;    // Kind::Unsigned (whole numbers of zero and above)
    double number = 0;          // every number kind, as a double
    std::string text;           // a string's value, or a number as it was written
    std::vector<JsonValue> items;     // Kind::Array
    std::vector<JsonMember> members;  // Kind::Object, in text order

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }

    // The member named exactly `name`; when a name repeats, the last one (as JSON readers do).
    const JsonValue* Find(std::string_view name) const;
    // The same, comparing names without regard to ASCII case.
    const JsonValue* FindIgnoringCase(std::string_view name) const;

    // "null", "a boolean", "a number", "a string", "an array", "an object": for messages.
    std::string_view KindName() const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// Parses a whole text (one value, white space around it allowed). Errors name the position.
Result<JsonValue> ParseJson(std::string_view text);

enum class JsonMode { Strict, Lenient };

template <typename T>
class JsonSchema;

template <typename T>
concept JsonRecord = std::is_default_constructible_v<T> && requires(JsonSchema<T>& schema) {
    T::Describe(schema);
};

namespace json_detail {

Result<void> ReadScalar(const JsonValue& value, std::string& out, JsonMode mode);
Result<void> ReadScalar(const JsonValue& value, int& out, JsonMode mode);
Result<void> ReadScalar(const JsonValue& value, float& out, JsonMode mode);
Result<void> ReadScalar(const JsonValue& value, double& out, JsonMode mode);
Result<void> ReadScalar(const JsonValue& value, bool& out, JsonMode mode);

std::string MemberPath(const std::string& parent, std::string_view name);
std::string ItemPath(const std::string& parent, std::size_t index);
// "path: message", or the message alone at the top level.
Error At(const std::string& path, const std::string& message);
Error WrongKind(const std::string& path, std::string_view expected, const JsonValue& found);
bool IsBlank(std::string_view text);

template <typename M>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <typename M>
inline constexpr bool kIsScalar = std::is_same_v<M, std::string> || std::is_same_v<M, int> ||
    std::is_same_v<M, float> || std::is_same_v<M, double> || std::is_same_v<M, bool>;

template <typename M>
Result<void> ReadValue(const JsonValue& value, M& out, JsonMode mode, const std::string& path);

} // namespace json_detail

// The field list of a record: `Field(name, &T::member)` once per field, in any order.
template <typename T>
class JsonSchema {
public:
    template <typename M>
    JsonSchema& Field(std::string name, M T::*member)
    {
        fields_.push_back(Entry{std::move(name),
            [member](const JsonValue& value, T& record, JsonMode mode, const std::string& path) {
                return json_detail::ReadValue(value, record.*member, mode, path);
            }});
        return *this;
    }

    // Fills `record` from the members of `object` (which must be an object).
    Result<void> Read(const JsonValue& object, T& record, JsonMode mode, const std::string& path) const
    {
        for (const Entry& field : fields_) {
            const JsonValue* value = object.Find(field.name);
            // The JSON package falls back to a match that ignores case; the engine's mapper does not.
            if (!value && mode == JsonMode::Strict)
                value = object.FindIgnoringCase(field.name);
            if (!value)
                continue;
            Result<void> read = field.read(*value, record, mode, json_detail::MemberPath(path, field.name));
            if (!read)
                return read;
        }
        return {};
    }

private:
    struct Entry {
        std::string name;
        std::function<Result<void>(const JsonValue&, T&, JsonMode, const std::string&)> read;
    };
    std::vector<Entry> fields_;
};

// The schema of T, built from `T::Describe` on first use.
template <JsonRecord T>
const JsonSchema<T>& SchemaOf()
{
    static const JsonSchema<T> schema = [] {
        JsonSchema<T> described;
        T::Describe(described);
        return described;
    }();
    return schema;
}

namespace json_detail {

template <typename>
inline constexpr bool kUnsupported = false;

template <typename M>
Result<void> ReadValue(const JsonValue& value, M& out, JsonMode mode, const std::string& path)
{
    const bool strict = mode == JsonMode::Strict;
    if constexpr (kIsScalar<M>) {
        Result<void> read = ReadScalar(value, out, mode);
        if (!read)
            return At(path, read.error().message);
        return {};
    } else if constexpr (JsonRecord<M>) {
        if (value.kind == JsonValue::Kind::Object)
            return SchemaOf<M>().Read(value, out, mode, path);
        // A null record keeps its default: the package would store "no record" there.
        if (!strict || value.kind == JsonValue::Kind::Null)
            return {};
        return WrongKind(path, "an object", value);
    } else if constexpr (IsVector<M>::value) {
        using Item = typename M::value_type;
        if (value.kind == JsonValue::Kind::Array) {
            M items;
            items.reserve(value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                Item item{};
                Result<void> read = ReadValue(value.items[i], item, mode, ItemPath(path, i));
                if (!read)
                    return read;
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return {};
        }
        if (!strict)
            return {};
        if (value.kind == JsonValue::Kind::Null) {
            out.clear();
            return {};
        }
        return WrongKind(path, "an array", value);
    } else {
        static_assert(kUnsupported<M>,
                      "JSON fields may be std::string, int, float, double, bool, a record with "
                      "Describe, or a std::vector of these");
        return {};
    }
}

template <JsonRecord T>
Result<std::optional<T>> ReadObject(std::string_view text, JsonMode mode)
{
    Result<JsonValue> parsed = ParseJson(text);
    if (!parsed)
        return parsed.error();
    const JsonValue& root = parsed.value();
    // The package reads the literal null as "no record"; the engine's mapper wants an object.
    if (mode == JsonMode::Strict && root.kind == JsonValue::Kind::Null)
        return std::optional<T>();
    if (root.kind != JsonValue::Kind::Object)
        return Error{"expected a JSON object, found " + std::string(root.KindName())};
    T record{};
    Result<void> read = SchemaOf<T>().Read(root, record, mode, std::string());
    if (!read)
        return read.error();
    return std::optional<T>(std::move(record));
}

} // namespace json_detail

// The strict record reader (the JSON package's deserializer).
// - An empty or blank text, or the literal null: success without a record.
// - A text that is not JSON, or JSON that is not an object (an array, a number, a string): an error.
// - Fields by name (an exact match first, then one that ignores case); missing fields keep their
//   defaults; unknown fields are ignored.
// - A value that cannot become the field's type is an error naming the field ("data.items[2]:
//   expected a string, found an object"). Conversions: a number or boolean into a string field
//   gives its text (a number as written); null into a string gives the empty text; a string holding
//   a number into a number field, and "true"/"false" (any case) or a number into a bool field, are
//   read; a fractional number into an int, null into a number or bool field, and a number out of the
//   int range are errors; null into a record keeps its default and null into a list empties it.
template <JsonRecord T>
Result<std::optional<T>> ReadRecord(std::string_view text)
{
    if (json_detail::IsBlank(text))
        return std::optional<T>();
    return json_detail::ReadObject<T>(text, JsonMode::Strict);
}

// The lenient field mapper (the engine's JSON utility).
// - An empty text: success without a record.
// - A text that is not a JSON object (not JSON, an array, null, blanks only): an error.
// - Fields by exact name; missing fields keep their defaults (so a missing int whose default is 0
//   reads as 0); unknown fields are ignored.
// - A value of the wrong type leaves the field's default: a string field takes only strings, an int
//   field only whole numbers in range, a float or double field any number, a bool field only true
//   and false, a record only an object, a list only an array (an item of the wrong type becomes a
//   default item).
template <JsonRecord T>
Result<std::optional<T>> MapFields(std::string_view text)
{
    if (text.empty())
        return std::optional<T>();
    return json_detail::ReadObject<T>(text, JsonMode::Lenient);
}

} // namespace engine
