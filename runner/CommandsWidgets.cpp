// Widgets and input: each acts as a finger or a key would, in the pointer or input phase of the
// next frame, and runs that frame. Marker reports stand in for the camera: the tracker delivers
// them in the next frame, right after its start hooks.
#include "runner/Commands.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/tracking/tracking.hpp"

#include <cmath>
#include <limits>

namespace vantrel::runner {

using namespace engine;

// A finger's tap at the button's centre: down and up in the pointer phase of the next frame, through
// the UI's hit test, so that a button under a panel or in a group that lets rays through is not hit.
void RunPress(Session& session, const Arguments& args)
{
    auto* button = session.Widget<Button>(args[0], "a button");
    if (!button->IsInteractable())
        Fail("press: the button at '" + args[0] + "' is not interactable");
    auto rect = UiScreenRect(button->gameObject());
    if (!rect)
        Fail("press: the button at '" + args[0] + "' is not on a screen-space canvas");
    Vec2 centre{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
    // No finger reaches a point off the screen (nor a NaN one).
    if (!Screen::size().Contains(centre.x, centre.y))
        Fail("press: the centre of " + args[0] + " at (" + FloatText(centre.x) + ", " + FloatText(centre.y) +
             ") is off the screen");
    GameObject* hit = UiRaycast(centre);
    if (FindEventHandler<PointerClickHandler>(hit) != &button->gameObject()) {
        std::string where = " at (" + FloatText(centre.x) + ", " + FloatText(centre.y) + ")";
        if (hit)
            Fail("press: " + args[0] + " is covered by " + hit->Path() + where);
        if (GameObject* group = RayPassingGroup(button->gameObject()))
            Fail("press: " + args[0] + " is in " + group->Path() + ", a canvas group that lets rays through");
        Fail("press: nothing at the centre of " + args[0] + where + " takes the pointer");
    }
    session.engine.input().QueueMouse(0, true, centre);
    session.engine.input().QueueMouse(0, false, centre);
    session.Frames(1);
}

void RunType(Session& session, const Arguments& args)
{
    std::string text = args.Rest(1);
    session.Act(session.Widget<InputField>(args[0], "an input field"), [text](InputField& f) { f.Type(text); });
}

void RunToggle(Session& session, const Arguments& args)
{
    bool on = args[1] == "on";
    session.Act(session.Widget<Toggle>(args[0], "a toggle"), [on](Toggle& t) { t.SetIsOn(on); });
}

void RunSlide(Session& session, const Arguments& args)
{
    double number = args.Number(1);
    // A slider holds a finite float; converting a number beyond a float's range would be undefined.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Usage("slide: expected a finite number in the range of a float, got '" + args[1] + "'");
    float value = static_cast<float>(number);
    session.Act(session.Widget<Slider>(args[0], "a slider"), [value](Slider& s) { s.SetValue(value); });
}

void RunChoose(Session& session, const Arguments& args)
{
    int index = args.Int(1);
    session.Act(session.Widget<Dropdown>(args[0], "a drop-down"), [index](Dropdown& d) { d.SetValue(index); });
}

void RunKey(Session& session, const Arguments& args)
{
    auto key = NormalizeKeyName(args[0]);
    if (!key)
        Usage("key: unknown key '" + args[0] + "'");
    session.engine.input().QueueKeyDown(*key);
    session.engine.input().QueueKeyUp(*key);
    session.Frames(1);
}

void RunCall(Session& session, const Arguments& args)
{
    Component* component = session.ComponentAt(args[0], args[1], "call");
    std::vector<Value> values;
    if (args.size() > 3) {
        // An operation that takes an object is given the object at the path the line names, as a
        // binding's object argument would be.
        const OpInfo* op = session.ComponentType(args[1], "call").FindOp(args[2]);
        const std::string argument = args.Rest(3);
        if (op && op->params.size() == 1 && op->params[0] == "object") {
            if (argument == "none")
                values.emplace_back(Ref<Object>());
            else
                values.emplace_back(Ref<Object>(session.Resolve(session.ObjectPath(argument))));
        } else {
            values.emplace_back(argument);
        }
    }
    Result<void> result;
    RunGuarded(args[1] + "." + args[2], [&] { result = CallOperation(*component, args[2], values); });
    if (!result)
        Usage("call: " + result.error().message);
}

namespace {

// A report for a path that carries no image target is a data error of the script's line.
void ReportMarker(Session& session, const std::string& path, TrackingStatus status, int info)
{
    if (auto injected = session.engine.tracking().Inject(path, status, info); !injected)
        Usage("marker: " + injected.error().message);
    session.Frames(1);
}

} // namespace

void RunMarker(Session& session, const Arguments& args)
{
    auto status = ParseTrackingStatus(args[1]);
    if (!status)
        Usage("marker: expected a status no_pose, limited, detected, tracked or extended_tracked, got '" + args[1] +
              "'");
    int info = StatusInfo::NORMAL;
    if (args.size() > 2) {
        auto parsed = ParseStatusInfo(args[2]);
        if (!parsed)
            Usage("marker: expected a status info (normal, unknown, initializing, excessive_motion, "
                  "insufficient_features, relocalizing or a number), got '" +
                  args[2] + "'");
        info = *parsed;
    }
    ReportMarker(session, args[0], *status, info);
}

void RunMarkerFound(Session& session, const Arguments& args)
{
    ReportMarker(session, args[0], TrackingStatus::TRACKED, StatusInfo::NORMAL);
}

void RunMarkerLost(Session& session, const Arguments& args)
{
    ReportMarker(session, args[0], TrackingStatus::NO_POSE, StatusInfo::NORMAL);
}

} // namespace vantrel::runner
