// Inspection: what the app shows and keeps, printed for the person or the test reading the run.
#include "runner/Commands.hpp"

#include "platform/app/app.hpp"

#include <charconv>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

namespace {

void Dump(std::ostream& out, GameObject& object, int depth)
{
    out << std::string(depth * 2, ' ') << object.name;
    if (!object.activeSelf())
        out << " [inactive]";
    if (auto text = ShownText(object))
        out << " \"" << *text << "\"";
    if (auto* toggle = object.GetComponent<Toggle>())
        out << (toggle->isOn ? " (on)" : " (off)");
    if (auto* slider = object.GetComponent<Slider>())
        out << " (value " << FloatText(slider->value) << ")";
    out << '\n';
    for (const auto& child : object.children())
        Dump(out, *child, depth + 1);
}

} // namespace

void RunDump(Session& session, const Arguments& args)
{
    if (args.size() > 0)
        Dump(session.out, *session.Resolve(args[0]), 0);
    else
        for (GameObject* root : session.engine.Roots())
            Dump(session.out, *root, 0);
}

void RunScene(Session& session, const Arguments&) { session.out << "scene: " << session.engine.activeSceneName() << '\n'; }

void RunPrefs(Session& session, const Arguments&)
{
    for (const auto& [key, value] : session.engine.app().prefs.Entries())
        session.out << "pref " << key << " = " << value << '\n';
}

// A whole number is kept as an integer, as the app itself would have stored it.
void RunPref(Session& session, const Arguments& args)
{
    std::string value = args.Rest(1);
    int number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec == std::errc() && end == value.data() + value.size())
        session.engine.app().prefs.SetInt(args[0], number);
    else
        session.engine.app().prefs.SetString(args[0], value);
}

} // namespace vantrel::runner
