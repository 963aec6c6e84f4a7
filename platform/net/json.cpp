/*
 * Turns JSON text into a tree of JsonValue and converts single values into C++ scalars. ParseJson
 * runs nlohmann's event parser over the text, and TreeBuilder hangs each value it reports under
 * the innermost open container; a callback that returns false ends the parse. The ReadScalar
 * overloads then take a value and a mode: Lenient skips a value of the wrong kind without an
 * error, while otherwise some conversions are tried before an error is returned. The path helpers
 * build the text that tells where in the document an error lies.
 */
#include "platform/net/json.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <exception>

namespace engine {

namespace {

using Kind = JsonValue::Kind;

// Changes A to Z only, whatever the locale, so the bytes of non-ASCII UTF-8 letters compare
// exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Builds a JsonValue tree from the parser's events. The depth check runs before a container opens,
// so a text of a million "[" costs no more than its first 256.
class TreeBuilder {
public:
    using Json = nlohmann::json;

    bool null() { return Add(JsonValue{}); }

    bool boolean(bool value)
    {
        JsonValue v;
        v.kind = Kind::Boolean;
        v.boolean = value;
        return Add(std::move(v));
    }

    bool number_integer(Json::number_integer_t value)
    {
        // The parser reports negative whole numbers here and the others through `number_unsigned`,
        // so 5 and -5 get different kinds.
        JsonValue v = Number(Kind::Integer, double(value), std::to_string(value));
        v.integer = value;
        return Add(std::move(v));
    }

    bool number_unsigned(Json::number_unsigned_t value)
    {
        // The double is exact only up to 2^53: 9007199254740993 becomes 9007199254740992 there,
        // while `whole` and the text keep every digit.
        JsonValue v = Number(Kind::Unsigned, double(value), std::to_string(value));
        v.whole = value;
        return Add(std::move(v));
    }

    bool number_float(Json::number_float_t value, const Json::string_t& written)
    {
        // Anything with a fraction or an exponent comes here, 1.0 and 1e3 included, and so do
        // whole numbers too large for 64 bits. The text stays as written, so 1.50 keeps its last
        // zero.
        return Add(Number(Kind::Float, value, written));
    }

    bool string(Json::string_t& value)
    {
        JsonValue v;
        v.kind = Kind::String;
        v.text = std::move(value);
        return Add(std::move(v));
    }

    bool binary(Json::binary_t&) { return false; } // JSON text has no binary values

    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name)
    {
        // Held until the member's value arrives. Place uses it up as soon as a container opens, so
        // the keys inside that container cannot overwrite it.
        pendingKey_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& error)
    {
        message_ = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
        if (const auto tag = message_.find("] "); message_.starts_with("[json.exception.") && tag != std::string::npos)
            message_.erase(0, tag + 2);
        return false;
    }

    // Moves the tree out, so it is to be called once, after a successful parse.
    JsonValue TakeRoot() { return std::move(root_); }
    const std::string& message() const { return message_; }

private:
    // A number of any kind keeps the text it was written as, beside its value as a double.
    static JsonValue Number(Kind kind, double number, std::string text)
    {
        JsonValue v;
        v.kind = kind;
        v.number = number;
        v.text = std::move(text);
        return v;
    }

    bool Open(Kind kind)
    {
        // The parser does not call `parse_error` when a callback returns false, so the message is
        // set here. Exactly `kJsonMaxDepth` open containers are allowed; one more is refused.
        if (open_.size() >= kJsonMaxDepth) {
            message_ = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
            return false;
        }
        JsonValue v;
        v.kind = kind;
        // The container goes into the tree while still empty and is filled through this pointer.
        JsonValue* added = Place(std::move(v));
        open_.push_back(added);
        return true;
    }

    bool Close()
    {
        // Relies on the parser sending an end event only for a container it has started.
        open_.pop_back();
        return true;
    }

    bool Add(JsonValue value)
    {
        Place(std::move(value));
        return true;
    }

    // NOTE: pointers to open containers stay valid: only the innermost open container grows, and
    // each open container lives inside one that is not growing while it is open.
    JsonValue* Place(JsonValue value)
    {
        // With nothing open, the value is the document's root, be it a scalar or a container.
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JsonValue& parent = *open_.back();
        if (parent.kind == Kind::Array) {
            parent.items.push_back(std::move(value));
            return &parent.items.back();
        }
        // A repeated name is added again, not replaced; the lookups decide which one counts.
        parent.members.push_back(JsonMember{std::move(pendingKey_), std::move(value)});
        // A moved-from string has no specified content, so it is emptied explicitly.
        pendingKey_.clear();
        return &parent.members.back().value;
    }

    JsonValue root_;
    // Points into `root_`, outermost container first, and owns nothing. The builder must therefore
    // stay in place during a parse.
    std::vector<JsonValue*> open_;
    std::string pendingKey_;
    std::string message_;
};

// Reads the whole text (spaces around it and one leading '+' aside) as a number of type T.
template <typename T>
bool ParseWhole(std::string_view text, T& out)
{
    text = Trim(text);
    // `std::from_chars` does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: "12px" yields 12 without an error but stops at the "p", and a number
    // too large for T is reported only through the error.
    return error == std::errc() && end == text.data() + text.size();
}

// `std::from_chars` also reads "inf" and "nan" as floating-point values, which the finite test
// turns away.
bool ParseNumber(std::string_view text, double& out) { return ParseWhole(text, out) && std::isfinite(out); }

// The value of a whole number that fits an int, if it is one.
std::optional<int> WholeInt(const JsonValue& value)
{
    if (value.kind == Kind::Integer && value.integer >= INT_MIN && value.integer <= INT_MAX)
        return int(value.integer);
    // Non-negative numbers are checked here. 3000000000 is above INT_MAX and gives nothing, and so
    // does 3.0, which is a Float.
    if (value.kind == Kind::Unsigned && value.whole <= std::uint64_t(INT_MAX))
        return int(value.whole);
    return std::nullopt;
}

// Carries no path, unlike WrongKind.
Result<void> Expected(std::string_view expected, const JsonValue& found)
{
    return Error{"expected " + std::string(expected) + ", found " + std::string(found.KindName())};
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The tree

const JsonValue* JsonValue::Find(std::string_view name) const
{
    // Searched from the back, so the last of several equal names wins: {"a":1,"a":2} gives 2. A
    // value without members gives null.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->name == name)
            return &it->value;
    }
    return nullptr;
}

const JsonValue* JsonValue::FindIgnoringCase(std::string_view name) const
{
    // The last match wins here too, and an exact spelling gets no preference: with
    // {"Name":1,"name":2}, looking up "Name" gives 2.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (EqualsIgnoringCase(it->name, name))
            return &it->value;
    }
    return nullptr;
}

// The names carry their article because they are put straight into "expected ..., found ..."
// messages.
std::string_view JsonValue::KindName() const
{
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "a boolean";
    case Kind::Integer:
    case Kind::Unsigned:
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    return "a value";
}

Result<JsonValue> ParseJson(std::string_view text)
{
    TreeBuilder builder;
    try {
        // The last argument makes the parser refuse anything but white space after the first
        // value, so "1 2" is an error.
        const bool parsed = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true);
        if (!parsed)
            return Error{"not JSON: " + builder.message()};
    } catch (const std::exception& e) {
        // Only allocation can throw here (a text too large for memory); it is an input error too.
        return Error{std::string("not JSON: ") + e.what()};
    }
    return builder.TakeRoot();
}

// ---------------------------------------------------------------------------------------------------
// Field conversions

namespace json_detail {

std::string MemberPath(const std::string& parent, std::string_view name)
{
    // The root's path is empty, so a top-level member gets no leading dot. Further down the path
    // grows to something like "scene.items[3].name".
    if (parent.empty())
        return std::string(name);
    return parent + "." + std::string(name);
}

std::string ItemPath(const std::string& parent, std::size_t index)
{
    return parent + "[" + std::to_string(index) + "]";
}

Error At(const std::string& path, const std::string& message)
{
    if (path.empty())
        return Error{message};
    return Error{path + ": " + message};
}

Error WrongKind(const std::string& path, std::string_view expected, const JsonValue& found)
{
    return At(path, "expected " + std::string(expected) + ", found " + std::string(found.KindName()));
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

Result<void> ReadScalar(const JsonValue& value, std::string& out, JsonMode mode)
{
    if (value.kind == Kind::String) {
        out = value.text;
        return {};
    }
    // A value of another kind is passed over as a success, and `out` keeps what it held before the
    // call.
    if (mode == JsonMode::Lenient)
        return {};
    if (value.IsNumber()) {
        // Uses the number's stored text, so that no digits are lost by going through a double.
        out = value.text;
        return {};
    }
    if (value.kind == Kind::Boolean) {
        out = value.boolean ? "true" : "false";
        return {};
    }
    if (value.kind == Kind::Null) {
        out.clear();
        return {};
    }
    return Expected("a string", value);
}

Result<void> ReadScalar(const JsonValue& value, int& out, JsonMode mode)
{
    // Tried before the mode is looked at, since a whole number in range is right in either mode.
    if (const auto whole = WholeInt(value)) {
        out = *whole;
        return {};
    }
    if (mode == JsonMode::Lenient)
        return {};
    // WholeInt has already taken each whole number that fits, so one that gets here is out of
    // range.
    if (value.kind == Kind::Integer || value.kind == Kind::Unsigned)
        return Error{"the number " + value.text + " is out of the int range"};
    if (value.kind == Kind::Float)
        return Error{"expected a whole number, found " + value.text};
    if (value.kind == Kind::String) {
        // Spaces around the number and one plus sign are accepted: " +42 " gives 42, while "4.2"
        // is an error.
        if (ParseWhole(value.text, out))
            return {};
        return Error{"expected a whole number, found the string \"" + value.text + "\""};
    }
    return Expected("a whole number", value);
}

// Shared by the float and double overloads. Any kind of number is accepted in both modes, but a
// number inside a string only outside Lenient.
template <typename Floating>
Result<void> ReadFloating(const JsonValue& value, Floating& out, JsonMode mode)
{
    if (value.IsNumber()) {
        out = Floating(value.number);
        return {};
    }
    if (mode == JsonMode::Lenient)
        return {};
    if (value.kind == Kind::String) {
        // Parsed into a local first, so a string that is not a number leaves `out` untouched.
        double parsed = 0;
        if (ParseNumber(value.text, parsed)) {
            out = Floating(parsed);
            return {};
        }
        return Error{"expected a number, found the string \"" + value.text + "\""};
    }
    return Expected("a number", value);
}

Result<void> ReadScalar(const JsonValue& value, float& out, JsonMode mode) { return ReadFloating(value, out, mode); }

Result<void> ReadScalar(const JsonValue& value, double& out, JsonMode mode) { return ReadFloating(value, out, mode); }

Result<void> ReadScalar(const JsonValue& value, bool& out, JsonMode mode)
{
    if (value.kind == Kind::Boolean) {
        out = value.boolean;
        return {};
    }
    if (mode == JsonMode::Lenient)
        return {};
    if (value.IsNumber()) {
        // Any number but zero is true, so 0.5 and -1 are too.
        out = value.number != 0;
        return {};
    }
    if (value.kind == Kind::String) {
        const std::string_view text = Trim(value.text);
        // Only the two words are accepted, in any case and with spaces around them. The string "1"
        // is an error, although the number 1 reads as true.
        if (EqualsIgnoringCase(text, "true") || EqualsIgnoringCase(text, "false")) {
            out = EqualsIgnoringCase(text, "true");
            return {};
        }
        return Error{"expected true or false, found the string \"" + value.text + "\""};
    }
    return Expected("true or false", value);
}

} // namespace json_detail

} // namespace engine
