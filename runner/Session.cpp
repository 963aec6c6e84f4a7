/*
 * Takes a script line from text to a finished command. Run splits the line with Words, finds the
 * command, checks its arguments, turns object paths into paths from a root and calls the handler
 * with an Arguments view of the line. Handlers come back here to read arguments, step frames, look
 * up objects and components, and compare values. Errors travel as a thrown ScriptFailure, status 2
 * for misuse or bad data and 1 for an unmet expectation, so no step after the throwing one runs.
 */
#include "runner/Session.hpp"

#include "runner/Commands.hpp"

#include "platform/core/object_path.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

void Usage(const std::string& message) { throw ScriptFailure{2, message}; }
void Fail(const std::string& message) { throw ScriptFailure{1, message}; }

std::vector<std::string> Words(std::string_view line, std::vector<size_t>* starts)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        // For a quoted word this is the position of the opening quote, not of the first letter;
        // Quoted depends on that.
        if (starts)
            starts->push_back(i);
        std::string word;
        if (line[i] == '"') {
            const size_t opened = i;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // At the end of the line this is a zero character, so a final backslash is taken
                // as plain text and nothing is read past the end.
                const char next = i + 1 < line.size() ? line[i + 1] : '\0';
                if (line[i] == '\\' && (next == 'n' || next == '"' || next == '\\')) {
                    word.push_back(next == 'n' ? '\n' : next);
                    i += 2;
                    continue;
                }
                word.push_back(line[i++]);
            }
            // A quote left open would take the rest of the line as one word without a word of warning.
            if (i >= line.size())
                Usage("the quote opened at column " + std::to_string(opened + 1) + " is not closed");
            // The closing quote ends the word even when no blank follows: "ab"cd gives the two
            // words ab and cd. An empty pair of quotes still counts as a word.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return words;
}

std::string Arguments::Rest(size_t index) const
{
    size_t at = first_ + index;
    if (at >= words_.size())
        Usage("missing text");
    // A single last word comes from words_, which holds it unquoted and, for an object path, as
    // Run rewrote it. Several words are cut from the raw line instead, so their quotes and escapes
    // stay as written.
    if (words_.size() == at + 1)
        return words_[at];
    return Trim(line_.substr(starts_[at]));
}

std::string Arguments::Between(size_t first, size_t last) const
{
    if (first + 1 == last)
        return (*this)[first];
    size_t from = starts_[first_ + first];
    // When `last` is one past the final word there is no start to stop at, so the cut runs to the
    // end of the line.
    size_t to = first_ + last < starts_.size() ? starts_[first_ + last] : line_.size();
    return Trim(line_.substr(from, to - from));
}

// The index is not checked here; it must be below size().
bool Arguments::Quoted(size_t index) const { return line_[starts_[first_ + index]] == '"'; }

int Arguments::Int(size_t index) const
{
    const std::string& text = (*this)[index];
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x"
    // parses 12 but is refused. Empty text, a leading "+" and a value too large for int are
    // refused as well.
    if (ec != std::errc() || end != text.data() + text.size())
        Usage("expected a whole number, got '" + text + "'");
    return value;
}

double Arguments::Number(size_t index) const
{
    const std::string& text = (*this)[index];
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        Usage("expected a number, got '" + text + "'");
    return value;
}

void Session::Run(std::string_view line)
{
    std::vector<size_t> starts;
    auto words = Words(line, &starts);
    if (words.empty())
        return;
    size_t nameWords = 0;
    const Command* command = nullptr;
    try {
        command = FindCommand(words, &nameWords);
    } catch (ScriptFailure& unknownMember) {
        // The exception is caught by reference, so the suggestion added to its message goes out
        // with the rethrow and the status is kept.
        if (const Command* nearest = NearestCommand(words))
            unknownMember.message += "; did you mean " + std::string(nearest->name) + "? usage: " + std::string(nearest->usage);
        throw;
    }
    if (!command) {
        if (const Command* nearest = NearestCommand(words))
            Usage("unknown command '" + words[0] + "'; did you mean " + std::string(nearest->name) +
                  "? usage: " + std::string(nearest->usage));
        Usage("unknown command '" + words[0] + "' (vantrel --help lists the commands)");
    }
    std::vector<std::string_view> names;
    try {
        names = CheckArguments(*command, words, nameWords);
    } catch (ScriptFailure& misused) {
        misused.message += " (usage: " + std::string(command->usage) + ")";
        throw;
    }
    // Paths are replaced in place, so the number of words stays the same and `starts` still lines
    // up with them. "none" given for PARENT is a keyword and must not gain a block's prefix.
    for (size_t i = 0; i < names.size(); ++i)
        if (IsObjectPathArgument(names[i]) && !(names[i] == "PARENT" && words[nameWords + i] == "none"))
            words[nameWords + i] = ObjectPath(words[nameWords + i]);
    if (flushLog)
        flushLog();
    command->run(*this, Arguments(line, std::move(words), std::move(starts), nameWords));
    out.flush();
}

std::string Session::ObjectPath(const std::string& path) const
{
    // With the innermost block at "Canvas/Menu", "Play" becomes "Canvas/Menu/Play" while "/Play"
    // becomes "Play". Just the last entry of `within` is used, so each entry has to be a full path
    // from a root.
    if (path.starts_with('/'))
        return path.substr(1);
    if (within.empty())
        return path;
    return within.back() + "/" + path;
}

void Session::Finish() const
{
    // Quitting inside a block is no error, since the lines that would close it are not needed any
    // more.
    if (!quit() && !within.empty())
        Usage("the block within " + within.back() + " has no end");
}

void Session::Frames(int count)
{
    // The quit request is tested before each step, so a quit during one frame stops the next; a
    // count of zero or less steps nothing.
    for (int i = 0; i < count && !engine.quitRequested(); ++i)
        if (auto r = engine.Step(); !r)
            throw ScriptFailure{2, r.error().message};
}

GameObject* Session::FindPath(const std::string& path) const { return FindByPath(engine.Roots(), path); }

GameObject* Session::Resolve(const std::string& path)
{
    GameObject* object = FindPath(path);
    if (!object)
        Fail("no object at '" + path + "' in scene '" + engine.activeSceneName() + "'; " + NearestObjects(path));
    return object;
}

namespace {

// "A, B and 3 more": names for a message, the first few of them.
std::string NameList(const std::vector<std::string>& names)
{
    constexpr size_t kShown = 12;
    std::string text;
    const size_t shown = std::min(names.size(), kShown);
    for (size_t i = 0; i < shown; ++i)
        text += (i ? ", " : "") + names[i];
    // With 15 names, the first 12 are followed by " and 3 more".
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

} // namespace

std::string Session::NearestObjects(const std::string& path) const
{
    // The longest part of the path that names an object; what is below it is what the path missed.
    std::string found;
    GameObject* at = nullptr;
    // Tries each prefix that ends before a slash, shortest first, and stops at the first that
    // names nothing. For "Menu/Panel/Ok" with no Panel, "Menu" is found and "Menu/Panel" is not,
    // so the message lists Menu's children. A path without a slash, or with an unknown first part,
    // falls through to the roots.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        GameObject* object = FindPath(path.substr(0, slash));
        if (!object)
            break;
        at = object;
        found = path.substr(0, slash);
    }
    std::vector<std::string> names;
    if (at) {
        for (const auto& child : at->children())
            names.push_back(child->name);
        return names.empty() ? "'" + found + "' has no children"
                             : "the children of '" + found + "' are " + NameList(names);
    }
    for (GameObject* root : engine.Roots())
        names.push_back(root->name);
    return names.empty() ? "the scene has no objects" : "the roots are " + NameList(names);
}

std::string MembersOf(const TypeInfo& type)
{
    std::vector<std::string> fields, properties;
    // Walks from the type up through its bases, so a type's own members come before inherited ones
    // and are the last to be cut by NameList's limit.
    for (const TypeInfo* at = &type; at; at = at->base) {
        for (const FieldInfo& field : at->fields)
            fields.push_back(field.name);
        for (const PropertyInfo& property : at->properties)
            properties.push_back(property.name);
    }
    std::string text = type.name + "'s fields: " + (fields.empty() ? "none" : NameList(fields));
    if (!properties.empty())
        text += "; its properties: " + NameList(properties);
    return text;
}

const TypeInfo& Session::ComponentType(const std::string& typeName, std::string_view command)
{
    const TypeInfo* type = Registry::Instance().Find(typeName);
    if (!type)
        Usage(std::string(command) + ": unknown component type '" + typeName + "'");
    return *type;
}

Component* Session::ComponentAt(const std::string& path, const std::string& typeName, std::string_view command)
{
    // The type is looked up before the object, so a misspelled type is a usage error even when the
    // path is wrong too.
    const TypeInfo& type = ComponentType(typeName, command);
    GameObject* object = Resolve(path);
    Component* component = object->GetComponent(type);
    if (!component)
        Fail(std::string(command) + ": no " + typeName + " on '" + path + "'");
    return component;
}

bool Session::LogSince(size_t from, const std::string& text) const
{
    // Entries before `from` are ignored, and a `from` at or past the end of the log gives false.
    for (size_t i = from; i < log.entries.size(); ++i)
        if (log.entries[i].text.find(text) != std::string::npos)
            return true;
    return false;
}

namespace {

std::optional<double> ParseNumber(const std::string& text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number; "3 apples" gives none rather than 3.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool NumbersMatch(double actual, double want)
{
    // The tolerance follows the wanted value: 0.5 allows a difference of 0.0001, 2000 allows 0.2.
    // The floor of 1 keeps it from shrinking to nothing when the wanted value is 0.
    return std::abs(actual - want) <= 1e-4 * std::max(1.0, std::abs(want));
}

bool JsonMatches(const Json& actual, const Json& want)
{
    if (actual.is_number() && want.is_number())
        return NumbersMatch(actual.get<double>(), want.get<double>());
    if (actual.is_array() && want.is_array()) {
        if (actual.size() != want.size())
            return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!JsonMatches(actual[i], want[i]))
                return false;
        return true;
    }
    if (actual.is_object() && want.is_object()) {
        // Equal sizes, together with every key of `actual` being in `want`, mean that both have
        // the same keys. Key order does not matter, while array elements are compared by position.
        if (actual.size() != want.size())
            return false;
        // `contains` has to come first, because indexing a const object with a key it lacks is not
        // allowed.
        for (auto it = actual.begin(); it != actual.end(); ++it)
            if (!want.contains(it.key()) || !JsonMatches(it.value(), want[it.key()]))
                return false;
        return true;
    }
    return actual == want;
}

} // namespace

bool ValueMatches(const Json& actual, const std::string& want)
{
    // The kind of the actual value decides how `want` is read, so the text "1" matches the number
    // 1 and the string "1" but not true.
    if (actual.is_null())
        return want == "none";
    if (actual.is_boolean())
        return want == (actual.get<bool>() ? "true" : "false");
    if (actual.is_number()) {
        auto number = ParseNumber(want);
        return number && NumbersMatch(actual.get<double>(), *number);
    }
    if (actual.is_string())
        return actual.get<std::string>() == want;
    // Parsing runs with exceptions off: malformed text comes back discarded and counts as a
    // mismatch instead of throwing.
    Json parsed = Json::parse(want, nullptr, false);
    return !parsed.is_discarded() && JsonMatches(actual, parsed);
}

bool TextMatches(const std::string& actual, const std::string& want)
{
    // Numbers are compared by value when both texts parse, so "1.0" matches "1"; if one does not,
    // the texts must be identical.
    auto a = ParseNumber(actual), w = ParseNumber(want);
    if (a && w)
        return NumbersMatch(*a, *w);
    return actual == want;
}

} // namespace vantrel::runner
