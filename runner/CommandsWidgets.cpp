// Widgets and input: each acts as a finger or a key would, in the pointer or input phase of the
// next frame, and runs that frame.
#include "runner/Commands.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"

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
    if (args[1] != "on" && args[1] != "off")
        Usage("toggle: expected on or off");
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
    GameObject* object = session.Resolve(args[0]);
    const TypeInfo* type = Registry::Instance().Find(args[1]);
    if (!type)
        Usage("call: unknown component type '" + args[1] + "'");
    Component* component = object->GetComponent(*type);
    if (!component)
        Fail("call: no " + args[1] + " on '" + args[0] + "'");
    std::vector<Value> values;
    if (args.size() > 3)
        values.emplace_back(args.Rest(3));
    Result<void> result;
    RunGuarded(args[1] + "." + args[2], [&] { result = CallOperation(*component, args[2], values); });
    if (!result)
        Usage("call: " + result.error().message);
}

} // namespace vantrel::runner
