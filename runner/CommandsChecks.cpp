// Expectations and waits. An expectation that does not hold fails the run (exit 1); a wait steps
// frames, giving real servers time between them, until what it waits for holds, and fails the run
// after a bound of wall time.
#include "runner/Commands.hpp"

#include "platform/app/app.hpp"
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

// Steps frames until `done` holds; `what` names it in the failure, and `seen`, when given, adds
// what there was instead.
template <typename Done>
void WaitUntil(Session& session, const std::string& what, Done done,
               const std::function<std::string()>& seen = nullptr)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    for (;;) {
        if (done())
            return;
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
        Usage(std::string(command) + ": " + value.error().message);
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
        if (shown && shown != last)
            session.out << path << ": " << *shown << '\n';
        last = shown;
        return shown == text;
    });
}

// A load spans frames; the failure says what the member held when time ran out.
void RunWaitField(Session& session, const Arguments& args)
{
    const TypeInfo& type = session.ComponentType(args[1], "wait field");
    if (!type.FindField(args[2]) && !type.FindProperty(args[2]))
        Usage("wait field: " + type.name + " has no field or property '" + args[2] + "'");
    const std::string want = args.Rest(3);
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
        return ValueMatches(*value, want);
    };
    WaitUntil(session, MemberLabel(args) + " to hold \"" + want + "\"", holds, [&] { return last; });
}

void RunExpectScene(Session& session, const Arguments& args)
{
    if (session.engine.activeSceneName() != args[0])
        Fail("expected scene '" + args[0] + "', found '" + session.engine.activeSceneName() + "'");
}

void RunExpectLog(Session& session, const Arguments& args)
{
    std::string text = args.Rest(0);
    bool found = session.LogSince(session.logCursor, text);
    session.logCursor = session.log.entries.size();
    if (!found)
        Fail("expected a log line containing '" + text + "' since the previous expect log");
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
    Json value = MemberValue(*component, args, "expect field");
    const std::string want = args.Rest(3);
    if (!ValueMatches(value, want))
        Fail("expected " + MemberLabel(args) + " to hold \"" + want + "\", found \"" + MemberText(value) + "\"");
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
    if (space != "local" && space != "world")
        Usage("expect pose: expected local or world, got '" + space + "'");
    if (part != "position" && part != "euler" && part != "scale")
        Usage("expect pose: expected position, euler or scale, got '" + part + "'");
    const Vec3 want{static_cast<float>(args.Number(3)), static_cast<float>(args.Number(4)),
                    static_cast<float>(args.Number(5))};
    const Transform& t = session.Resolve(args[0])->transform();
    const bool local = space == "local";
    Vec3 found;
    if (part == "position")
        found = local ? t.localPosition : t.position();
    else if (part == "euler")
        found = local ? t.localEulerAngles() : t.eulerAngles();
    else
        found = local ? t.localScale : t.lossyScale();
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
    if (args[2] != "true" && args[2] != "false")
        Usage("expect enabled: expected true or false, got '" + args[2] + "'");
    Component* component = session.ComponentAt(args[0], args[1], "expect enabled");
    const bool want = args[2] == "true";
    if (component->enabled() != want)
        Fail("expected the " + args[1] + " on '" + args[0] + "' to be " + (want ? "enabled" : "disabled") +
             ", found it " + (component->enabled() ? "enabled" : "disabled"));
}

} // namespace vantrel::runner
