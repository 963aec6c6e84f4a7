// Inspection: what the app shows and keeps, printed for the person or the test reading the run.
#include "runner/Commands.hpp"

#include "platform/app/app.hpp"
#include "platform/core/registry.hpp"

#include <charconv>
#include <ostream>

namespace vantrel::runner {

using namespace engine;

namespace {

// Chooses whether a dump adds a line of component types under each object; callers that leave it
// out get the plain tree.
enum class WithComponents { No, Yes };

// Writes the object, then recurses into its children one level deeper, so a parent's line comes
// before its whole subtree. Each level indents by two spaces, and `with` is handed down so that
// the subtree prints in one form.
void Dump(std::ostream& out, GameObject& object, int depth, WithComponents with = WithComponents::No)
{
    out << std::string(depth * 2, ' ') << object.name;
    // This is the object's own switch: a child of an inactive parent carries no mark unless it is
    // switched off itself, so read the lines above it too.
    if (!object.activeSelf())
        out << " [inactive]";
    if (auto text = ShownText(object))
        out << " \"" << *text << "\"";
    if (auto* toggle = object.GetComponent<Toggle>())
        out << (toggle->isOn ? " (on)" : " (off)");
    if (auto* slider = object.GetComponent<Slider>())
        out << " (value " << FloatText(slider->value) << ")";
    out << '\n';
    if (with == WithComponents::Yes) {
        std::string line;
        for (const auto& component : object.components()) {
            const TypeInfo* type = component->typeInfo();
            line += line.empty() ? "" : " ";
            // Gives, for example, "[Slider] [Toggle disabled]"; a component without type
            // information still shows, as "[?]".
            line += "[" + (type ? type->name : std::string("?")) + (component->enabled() ? "" : " disabled") + "]";
        }
        // Indented as deep as a child's name would be; the brackets tell the two apart. An object
        // without components gets no such line.
        if (!line.empty())
            out << std::string(depth * 2 + 2, ' ') << line << '\n';
    }
    for (const auto& child : object.children())
        Dump(out, *child, depth + 1, with);
}

} // namespace

void RunDump(Session& session, const Arguments& args)
{
    // The named object prints at depth 0, wherever it sits in the hierarchy; without a path every
    // root is dumped.
    if (args.size() > 0)
        Dump(session.out, *session.Resolve(args[0]), 0);
    else
        for (GameObject* root : session.engine.Roots())
            Dump(session.out, *root, 0);
}

void RunDumpComponents(Session& session, const Arguments& args)
{
    if (args.size() > 0)
        Dump(session.out, *session.Resolve(args[0]), 0, WithComponents::Yes);
    else
        for (GameObject* root : session.engine.Roots())
            Dump(session.out, *root, 0, WithComponents::Yes);
}

void RunScene(Session& session, const Arguments&) { session.out << "scene: " << session.engine.activeSceneName() << '\n'; }

void RunPrefs(Session& session, const Arguments&)
{
    for (const auto& [key, value] : session.engine.app().prefs.Entries())
        session.out << "pref " << key << " = " << value << '\n';
}

// A value for the person reading the run, never a failure: what is not there is printed as such, so
// that a demo script can show a value that only exists at some moments.
void RunPrint(Session& session, const Arguments& args)
{
    const std::string& path = args[0];
    const std::string& member = args[1];
    const std::string head = "print " + path + " ";
    GameObject* object = session.FindPath(path);
    if (!object) {
        session.out << head << member << ": no object there\n";
        return;
    }
    // The first dot splits type from member: "Slider.value" reads `value` on the `Slider`
    // component, and any later dot stays in the member's name.
    const size_t dot = member.find('.');
    if (dot != std::string::npos) {
        const std::string typeName = member.substr(0, dot), name = member.substr(dot + 1);
        const TypeInfo* type = Registry::Instance().Find(typeName);
        // A type name the registry does not know ends in the same message as a type the object
        // lacks.
        Component* component = type ? object->GetComponent(*type) : nullptr;
        if (!component) {
            session.out << head << member << ": no " << typeName << " on it\n";
            return;
        }
        auto value = ReadMemberValue(*component, name);
        session.out << head << member << (value ? " = " + MemberText(*value) : ": " + value.error().message) << '\n';
        return;
    }
    // Without a type, every component that has the member prints its own line, prefixed with its
    // type name.
    bool printed = false;
    for (const auto& component : object->components()) {
        const TypeInfo* type = component->typeInfo();
        // Checked before reading, so components lacking the member are passed over silently, while
        // a failed read of an existing one prints its error.
        if (!type || (!type->FindField(member) && !type->FindProperty(member)))
            continue;
        auto value = ReadMemberValue(*component, member);
        session.out << head << type->name << "." << member
                    << (value ? " = " + MemberText(*value) : ": " + value.error().message) << '\n';
        printed = true;
    }
    if (!printed)
        session.out << head << member << ": no component on it has it\n";
}

void RunPrintTime(Session& session, const Arguments&)
{
    session.out << "time " << FloatText(static_cast<float>(session.engine.time())) << " frame "
                << session.engine.frameCount() << '\n';
}

// A whole number is kept as an integer, as the app itself would have stored it.
void RunPref(Session& session, const Arguments& args)
{
    std::string value = args.Rest(1);
    int number = 0;
    // The whole text must parse: "12" is stored as an integer, while "12a", "+5", an empty value
    // or a number too big for an int stays a string. "007" becomes 7.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec == std::errc() && end == value.data() + value.size())
        session.engine.app().prefs.SetInt(args[0], number);
    else
        session.engine.app().prefs.SetString(args[0], value);
}

} // namespace vantrel::runner
