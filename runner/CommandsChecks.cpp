// Expectations and waits. An expectation that does not hold fails the run (exit 1); a wait steps
// frames, giving real servers time between them, until what it waits for holds, and fails the run
// after a bound of wall time.
#include "runner/Commands.hpp"

#include "platform/app/app.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/statics.hpp"
#include "platform/render/layers.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <thread>

namespace vantrel::runner {

using namespace engine;

namespace {

constexpr int kWaitSeconds = 20;

// Frames a wait on a field or a text still runs after a load failed: the app answers a failure in
// a frame or two (a download panel back to standby), and that answer may be what is waited for.
constexpr int kFramesAfterFailure = 30;

// The first line from entry `from` on saying that a load failed: a bundle that could not be opened
// or a template that could not be built, or a download that ended with an error. `from` moves on
// past the lines looked at, so that a long wait reads each line once.
std::optional<std::string> LoadFailureSince(const Session& session, size_t& from)
{
    for (; from < session.log.entries.size(); ++from) {
        const LogEntry& entry = session.log.entries[from];
        if ((entry.level == LogLevel::Error && entry.text.starts_with("AssetBundle '")) ||
            entry.text.starts_with("Error : "))
            return entry.text;
    }
    return std::nullopt;
}

enum class OnFailedLoad { Wait, Stop };

// Steps frames until `done` holds; `what` names it in the failure, and `seen`, when given, adds
// what there was instead. With `OnFailedLoad::Stop` a load failing during the wait ends it soon
// after with that failure's line, instead of after the whole bound of wall time.
template <typename Done>
void WaitUntil(Session& session, const std::string& what, Done done,
               const std::function<std::string()>& seen = nullptr, OnFailedLoad onFailedLoad = OnFailedLoad::Wait)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    size_t looked = session.log.entries.size();
    std::optional<std::string> failed;
    int framesLeft = kFramesAfterFailure;
    for (;;) {
        if (done())
            return;
        if (onFailedLoad == OnFailedLoad::Stop) {
            if (!failed)
                failed = LoadFailureSince(session, looked);
            if (failed && framesLeft-- == 0)
                Fail("stopped waiting for " + what + ": a load failed: \"" + *failed + "\"" + (seen ? "; " + seen() : ""));
        }
        if (std::chrono::steady_clock::now() > deadline || session.engine.quitRequested())
            Fail("waited " + std::to_string(kWaitSeconds) + " s for " + what + (seen ? "; " + seen() : ""));
        session.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ExpectActive(Session& session, const Arguments& args, bool wantActive)
{
    GameObject* object = session.Resolve(args[0]);
    if (object->activeInHierarchy() != wantActive)
        Fail("expected '" + args[0] + "' to be " + (wantActive ? "active" : "inactive") + ", found it " +
             (object->activeInHierarchy() ? "active" : "inactive"));
}

// "Marker ObjectManagerVDO.isHasContent": how messages name a member.
std::string MemberLabel(const Arguments& args) { return "'" + args[0] + "' " + args[1] + "." + args[2]; }

// The member's value on the component at `path`; a member the type does not have is a usage error.
Json MemberValue(Component& component, const Arguments& args, std::string_view command)
{
    auto value = ReadMemberValue(component, args[2]);
    if (!value)
        Usage(std::string(command) + ": " + value.error().message +
              (component.typeInfo() ? "; " + MembersOf(*component.typeInfo()) : ""));
    return *value;
}

// Rounded to the fourth decimal, finer than the tolerance, so that float noise stays out of messages.
std::string Triple(Vec3 v)
{
    auto text = [](float f) { return FloatText(static_cast<float>(std::round(double(f) * 1e4) / 1e4) + 0.0f); };
    return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

bool AnglesMatch(float actual, float want)
{
    double difference = std::fmod(std::abs(double(actual) - double(want)), 360.0);
    return std::min(difference, 360.0 - difference) <= 1e-3;
}

// The first object at or below `object` (pre-order, inactive ones too) not on `layer`.
const GameObject* FirstOffLayer(const GameObject& object, int layer)
{
    if (object.layer != layer)
        return &object;
    for (const auto& child : object.children())
        if (const GameObject* off = FirstOffLayer(*child, layer))
            return off;
    return nullptr;
}

// What a member's value is compared with: VALUE by the rules of `ValueMatches`, or a comparison
// "< NUMBER", "> NUMBER" or "~ VALUE TOL" (a number or a list of numbers, within TOL in each element).
// The words after the member start at argument 3.
struct Comparison {
    enum class Kind { Matches, Below, Above, Near } kind = Kind::Matches;
    std::string want; // the VALUE as written
    Json number;      // the number or list a comparison reads
    double tolerance = 0;

    bool Holds(const Json& actual) const;
    std::string Text() const;
};

bool AllNumbers(const Json& json)
{
    if (json.is_number())
        return true;
    if (!json.is_array() || json.empty())
        return false;
    return std::all_of(json.begin(), json.end(), [](const Json& each) { return each.is_number(); });
}

Comparison ComparisonOf(const Arguments& args, std::string_view command)
{
    const size_t first = 3;
    Comparison c;
    const std::string& word = args[first];
    const bool named = !args.Quoted(first) && (word == "<" || word == ">" || word == "~");
    if (!named) {
        c.want = args.Rest(first);
        return c;
    }
    const std::string cmd(command);
    const bool near = word == "~";
    c.kind = near ? Comparison::Kind::Near : word == "<" ? Comparison::Kind::Below : Comparison::Kind::Above;
    const size_t last = near ? args.size() - 1 : args.size();
    if (last <= first + 1 || (!near && args.size() != first + 2))
        Usage(cmd + ": expected " + (near ? "~ VALUE TOL" : word + " NUMBER") + " after the member, got " +
              std::to_string(args.size() - first) + " words");
    c.want = args.Between(first + 1, last);
    c.number = Json::parse(c.want, nullptr, false);
    if (c.number.is_discarded() || (near ? !AllNumbers(c.number) : !c.number.is_number()))
        Usage(cmd + ": expected " + (near ? "a number or a list of numbers" : "a number") + " after " + word +
              ", got '" + c.want + "'");
    if (near) {
        c.tolerance = args.Number(last);
        if (!std::isfinite(c.tolerance) || c.tolerance < 0)
            Usage(cmd + ": expected TOL to be a finite number of at least 0, got '" + args[last] + "'");
    }
    return c;
}

// Members hold floats: a bound written in decimals is met within a float's rounding of the value.
bool Near(double actual, double want, double tolerance)
{
    return std::abs(actual - want) <= tolerance + 1e-6 * std::max(1.0, std::abs(want));
}

bool Comparison::Holds(const Json& actual) const
{
    switch (kind) {
    case Kind::Matches:
        return ValueMatches(actual, want);
    case Kind::Below:
        return actual.is_number() && actual.get<double>() < number.get<double>();
    case Kind::Above:
        return actual.is_number() && actual.get<double>() > number.get<double>();
    case Kind::Near:
        if (number.is_number())
            return actual.is_number() && Near(actual.get<double>(), number.get<double>(), tolerance);
        if (!actual.is_array() || actual.size() != number.size())
            return false;
        for (size_t i = 0; i < number.size(); ++i)
            if (!actual[i].is_number() || !Near(actual[i].get<double>(), number[i].get<double>(), tolerance))
                return false;
        return true;
    }
    return false;
}

// "below 5", "within 0.1 of [1, 2]": what the failure says was expected.
std::string Comparison::Text() const
{
    switch (kind) {
    case Kind::Matches:
        return "\"" + want + "\"";
    case Kind::Below:
        return "a number below " + want;
    case Kind::Above:
        return "a number above " + want;
    case Kind::Near:
        return "within " + FloatText(static_cast<float>(tolerance)) + " of " + want;
    }
    return want;
}

// The text an object shows for `expect children`: its own, else the first one below it.
std::optional<std::string> FirstShownText(const GameObject& object)
{
    if (auto text = ShownText(object))
        return text;
    for (const auto& child : object.children())
        if (auto text = FirstShownText(*child))
            return text;
    return std::nullopt;
}

} // namespace

void RunWaitLog(Session& session, const Arguments& args)
{
    std::string text = args.Rest(0);
    size_t from = session.waitCursor;
    WaitUntil(session, "log '" + text + "'", [&] { return session.LogSince(from, text); });
    session.waitCursor = session.log.entries.size();
}

void RunWaitScene(Session& session, const Arguments& args)
{
    std::string name = args.Rest(0);
    // A scene the project lacks never comes: say so now rather than after the whole wait.
    const auto scenes = session.engine.project()->scenes();
    if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) {
        std::string names;
        for (size_t i = 0; i < scenes.size(); ++i)
            names += (i ? ", " : "") + scenes[i];
        Usage("wait scene: the project has no scene '" + name + "'; its scenes are " + names);
    }
    WaitUntil(session, "scene '" + name + "'", [&] { return session.engine.activeSceneName() == name; });
    session.waitCursor = session.log.entries.size();
}

// Prints every text the object shows on the way (a download's progress texts, say).
void RunWaitText(Session& session, const Arguments& args)
{
    const std::string& path = args[0];
    std::string text = args.Rest(1);
    std::optional<std::string> last;
    WaitUntil(session, "'" + path + "' to show \"" + text + "\"", [&] {
        GameObject* object = session.FindPath(path);
        std::optional<std::string> shown = object ? ShownText(*object) : std::nullopt;
        if (shown && shown != last && session.flushLog)
            session.flushLog();
        if (shown && shown != last)
            session.out << path << ": " << *shown << '\n';
        last = shown;
        return shown == text;
    }, [&] { return last ? "it shows \"" + *last + "\"" : std::string("it shows no text"); }, OnFailedLoad::Stop);
}

// A load spans frames; the failure says what the member held when time ran out.
void RunWaitField(Session& session, const Arguments& args)
{
    const TypeInfo& type = session.ComponentType(args[1], "wait field");
    if (!type.FindField(args[2]) && !type.FindProperty(args[2]))
        Usage("wait field: " + type.name + " has no field or property '" + args[2] + "'; " + MembersOf(type));
    const Comparison want = ComparisonOf(args, "wait field");
    std::string last;
    auto holds = [&] {
        GameObject* object = session.FindPath(args[0]);
        Component* component = object ? object->GetComponent(type) : nullptr;
        if (!component) {
            last = object ? "no " + args[1] + " on it" : "no object there";
            return false;
        }
        // The member is that of the component's own type, which may be derived from the named one.
        auto value = ReadMemberValue(*component, args[2]);
        if (!value) {
            last = value.error().message;
            return false;
        }
        last = "it holds \"" + MemberText(*value) + "\"";
        return want.Holds(*value);
    };
    WaitUntil(session, MemberLabel(args) + " to hold " + want.Text(), holds, [&] { return last; }, OnFailedLoad::Stop);
}

void RunExpectScene(Session& session, const Arguments& args)
{
    const std::string name = args.Rest(0);
    if (session.engine.activeSceneName() != name)
        Fail("expected scene '" + name + "', found '" + session.engine.activeSceneName() + "'");
}

void RunExpectLog(Session& session, const Arguments& args)
{
    std::string text = args.Rest(0);
    bool found = session.LogSince(session.logCursor, text);
    session.logCursor = session.log.entries.size();
    if (!found)
        Fail("expected a log line containing '" + text + "' since the previous expect log");
}

// Frames are run first, so that a line written in any of them counts; the cursor moves on as
// expect log's does, so that one line is not reported twice.
void RunExpectNoLog(Session& session, const Arguments& args)
{
    const std::string& text = args[0];
    session.Frames(args.size() > 1 ? args.Int(1) : 0);
    const size_t from = session.logCursor;
    session.logCursor = session.log.entries.size();
    for (size_t i = from; i < session.log.entries.size(); ++i)
        if (session.log.entries[i].text.find(text) != std::string::npos)
            Fail("expected no log line containing '" + text + "' since the previous expect log, found \"" +
                 session.log.entries[i].text + "\"");
}

void RunExpectChildren(Session& session, const Arguments& args)
{
    GameObject* object = session.Resolve(args[0]);
    const int want = args.Int(1);
    const auto& children = object->children();
    if (static_cast<int>(children.size()) != want)
        Fail("expected '" + args[0] + "' to have " + std::to_string(want) + " children, found " +
             std::to_string(children.size()));
    if (args.size() - 2 > children.size())
        Usage("expect children: " + std::to_string(args.size() - 2) + " texts for " + std::to_string(want) +
              " children");
    for (size_t i = 2; i < args.size(); ++i) {
        const GameObject& child = *children[i - 2];
        auto shown = FirstShownText(child);
        if (!shown)
            Fail("expected child " + std::to_string(i - 1) + " of '" + args[0] + "' (" + child.name + ") to show \"" +
                 args[i] + "\", found no text");
        if (*shown != args[i])
            Fail("expected child " + std::to_string(i - 1) + " of '" + args[0] + "' (" + child.name + ") to show \"" +
                 args[i] + "\", found \"" + *shown + "\"");
    }
}

void RunExpectActive(Session& session, const Arguments& args) { ExpectActive(session, args, true); }
void RunExpectInactive(Session& session, const Arguments& args) { ExpectActive(session, args, false); }

void RunExpectText(Session& session, const Arguments& args)
{
    GameObject* object = session.Resolve(args[0]);
    std::string want = args.Rest(1);
    auto shown = ShownText(*object);
    if (!shown)
        Fail("the object at '" + args[0] + "' shows no text");
    if (*shown != want)
        Fail("expected '" + args[0] + "' to show \"" + want + "\", found \"" + *shown + "\"");
}

void RunExpectPref(Session& session, const Arguments& args)
{
    std::string want = args.Rest(1);
    auto value = session.engine.app().prefs.TextOf(args[0]);
    if (!value)
        Fail("expected preference '" + args[0] + "' = '" + want + "', found no such key");
    if (*value != want)
        Fail("expected preference '" + args[0] + "' = '" + want + "', found '" + *value + "'");
}

void RunExpectFile(Session& session, const Arguments& args)
{
    std::string relative = args.Rest(0);
    std::error_code ec;
    if (!std::filesystem::exists(session.engine.options().dataRoot / relative, ec))
        Fail("expected the file '" + relative + "' under the data root, found none");
}

void RunExpectField(Session& session, const Arguments& args)
{
    Component* component = session.ComponentAt(args[0], args[1], "expect field");
    const Comparison want = ComparisonOf(args, "expect field");
    Json value = MemberValue(*component, args, "expect field");
    if (!want.Holds(value))
        Fail("expected " + MemberLabel(args) + " to hold " + want.Text() + ", found \"" + MemberText(value) + "\"");
}

void RunExpectStatic(Session&, const Arguments& args)
{
    auto value = ReadStatic(args[0]);
    if (!value)
        Usage("expect static: no registered static '" + args[0] + "'");
    const std::string want = args.Rest(1);
    if (!TextMatches(*value, want))
        Fail("expected " + args[0] + " = \"" + want + "\", found \"" + *value + "\"");
}

void RunExpectLayer(Session& session, const Arguments& args)
{
    int layer = -1;
    if (!args[1].empty() && (std::isdigit(static_cast<unsigned char>(args[1][0])) || args[1][0] == '-')) {
        layer = args.Int(1);
        if (layer < 0 || layer >= kLayerCount)
            Usage("expect layer: expected a layer from 0 to " + std::to_string(kLayerCount - 1) + ", got '" +
                  args[1] + "'");
    } else if ((layer = LayerMask::NameToLayer(args[1])) < 0) {
        Usage("expect layer: no layer is named '" + args[1] + "'");
    }
    GameObject* object = session.Resolve(args[0]);
    if (const GameObject* off = FirstOffLayer(*object, layer))
        Fail("expected '" + args[0] + "' and everything below it on layer " + std::to_string(layer) + ", found '" +
             off->Path() + "' on layer " + std::to_string(off->layer));
}

void RunExpectParent(Session& session, const Arguments& args)
{
    GameObject* object = session.Resolve(args[0]);
    const std::string found = object->parent() ? object->parent()->Path() : "none";
    if (found != args[1])
        Fail("expected the parent of '" + args[0] + "' to be '" + args[1] + "', found '" + found + "'");
}

void RunExpectPose(Session& session, const Arguments& args)
{
    const std::string& space = args[1];
    const std::string& part = args[2];
    const Vec3 want{static_cast<float>(args.Number(3)), static_cast<float>(args.Number(4)),
                    static_cast<float>(args.Number(5))};
    const Transform& t = session.Resolve(args[0])->transform();
    const bool local = space == "local";
    Vec3 found;
    if (part == "position")
        found = local ? t.localPosition() : t.position();
    else if (part == "euler")
        found = local ? t.localEulerAngles() : t.eulerAngles();
    else
        found = local ? t.localScale() : t.lossyScale();
    const float actuals[] = {found.x, found.y, found.z}, wanted[] = {want.x, want.y, want.z};
    bool matches = true;
    for (int i = 0; i < 3; ++i)
        matches = matches && (part == "euler" ? AnglesMatch(actuals[i], wanted[i])
                                              : std::abs(double(actuals[i]) - double(wanted[i])) <= 1e-3);
    if (!matches)
        Fail("expected the " + space + " " + part + " of '" + args[0] + "' to be " + Triple(want) + ", found " +
             Triple(found));
}

void RunExpectEnabled(Session& session, const Arguments& args)
{
    Component* component = session.ComponentAt(args[0], args[1], "expect enabled");
    const bool want = args[2] == "true";
    if (component->enabled() != want)
        Fail("expected the " + args[1] + " on '" + args[0] + "' to be " + (want ? "enabled" : "disabled") +
             ", found it " + (component->enabled() ? "enabled" : "disabled"));
}

} // namespace vantrel::runner
