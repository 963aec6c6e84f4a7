/*
 * Builds an `AnimatorController` from JSON, resolving the names in the data to list indices and
 * refusing anything that does not resolve. Parameters are read first, then states, then
 * transitions, because transitions look up both of the others. Clips come through a
 * `ClipResolver`: the registered ".controller" loader uses the current project's assets, while
 * `ParseAnimatorController` takes the caller's resolver. The first error ends the reading and no
 * partial controller is returned. The stored indices hold only while the parameter and state lists
 * keep their order.
 */
#include "platform/animation/controller.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"

#include <cmath>

namespace engine {

// Controllers come in content bundles too: their lists are bounded.
static constexpr size_t kMaxControllerEntries = 4096;

// A linear search by exact name. `ReadStates` refuses duplicates, so there is at most one match in
// a controller read here. The index returned is what transitions and the default state keep, so
// inserting or reordering states afterwards would redirect them.
std::optional<size_t> AnimatorController::FindState(std::string_view stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return i;
    return std::nullopt;
}

// Also serves as the duplicate check while the list is still being filled, when it sees only the
// entries added so far.
std::optional<size_t> AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName)
            return i;
    return std::nullopt;
}

namespace {

// Returns a pointer into `doc`, not a copy, so the result is good only while the document lives. A
// missing key counts as an empty list and lets the callers simply loop; a key that is present but
// null or of another type is an error.
Result<const Json*> List(const Json& doc, const char* key, const std::string& label)
{
    // Static because its address is returned and must outlive the call.
    static const Json empty = Json::array();
    auto it = doc.find(key);
    if (it == doc.end())
        return &empty;
    if (!it->is_array())
        return MakeError(label + ": " + key + ": expected a list");
    if (it->size() > kMaxControllerEntries)
        return MakeError(label + ": " + key + ": more than " + std::to_string(kMaxControllerEntries) + " entries");
    return &*it;
}

// A missing key, a value of another type and an empty text all give the same error. The order of
// the tests matters: the reference to the string may be taken only once the value is known to be
// one.
Result<std::string> Text(const Json& object, const char* key, const std::string& where)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return MakeError(where + ": " + key + ": expected a name");
    return it->get<std::string>();
}

// Only numbers stored as integers pass, so 1.0 is refused, and so is 2147483648, one past the
// largest int. The signed and unsigned branches keep a huge unsigned value from being read as a
// negative one.
Result<int> Integer(const Json& v, const std::string& where)
{
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() ? v.get<unsigned long long>() > INT32_MAX
                                : (v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)))
        return MakeError(where + ": expected an integer");
    return static_cast<int>(v.get<long long>());
}

// Parameters keep their file order, and their position is the index that conditions store.
Result<void> ReadParameters(const Json& doc, AnimatorController& out, const std::string& label)
{
    auto list = List(doc, "parameters", label);
    if (!list)
        return list.error();
    for (size_t i = 0; i < (*list)->size(); ++i) {
        const Json& p = (**list)[i];
        std::string where = label + ": parameters[" + std::to_string(i) + "]";
        if (!p.is_object())
            return MakeError(where + ": expected an object");
        AnimatorParameter parameter;
        auto name = Text(p, "name", where);
        if (!name)
            return name.error();
        // The entry is appended only at the end of the loop body, so this compares it with the
        // earlier ones and never with itself.
        if (out.FindParameter(*name))
            return MakeError(where + ": a second parameter '" + *name + "'");
        parameter.name = *name;
        auto type = Text(p, "type", where);
        if (!type)
            return type.error();
        if (*type == "int") {
            parameter.type = AnimatorParameterType::Int;
            // A default that is present must have the right type, so null is an error here, unlike
            // a state's null clip, which counts as absent.
            if (p.contains("default")) {
                auto value = Integer(p["default"], where + ".default");
                if (!value)
                    return value.error();
                parameter.defaultInt = *value;
            }
        } else if (*type == "trigger") {
            parameter.type = AnimatorParameterType::Trigger;
            if (p.contains("default")) {
                if (!p["default"].is_boolean())
                    return MakeError(where + ".default: expected true or false");
                parameter.defaultTrigger = p["default"].get<bool>();
            }
        } else {
            return MakeError(where + ": type: expected \"int\" or \"trigger\"");
        }
        out.parameters.push_back(std::move(parameter));
    }
    return {};
}

// Reads each state in file order and resolves its clip on the way, so loading a controller also
// loads its clips, and one clip that fails to load fails the whole controller.
Result<void> ReadStates(const Json& doc, AnimatorController& out, const std::string& label, const ClipResolver& clips)
{
    auto list = List(doc, "states", label);
    if (!list)
        return list.error();
    // With no states there would be no valid index for the default state to hold.
    if ((*list)->empty())
        return MakeError(label + ": states: a controller needs at least one state");
    for (size_t i = 0; i < (*list)->size(); ++i) {
        const Json& s = (**list)[i];
        std::string where = label + ": states[" + std::to_string(i) + "]";
        if (!s.is_object())
            return MakeError(where + ": expected an object");
        AnimatorStateData state;
        auto name = Text(s, "name", where);
        if (!name)
            return name.error();
        if (out.FindState(*name))
            return MakeError(where + ": a second state '" + *name + "'");
        state.name = *name;
        // A state may go without a clip, by leaving the key out or setting it to null;
        // `state.clip` then stays empty.
        if (auto it = s.find("clip"); it != s.end() && !it->is_null()) {
            if (!it->is_string())
                return MakeError(where + ".clip: expected an asset path");
            const auto& path = it->get_ref<const std::string&>();
            // Only clip files: a controller naming a controller would load itself without end.
            if (!path.ends_with(".anim"))
                return MakeError(where + ".clip: '" + path + "' is not a \".anim\" clip");
            // The resolver's error is wrapped, so the message names the controller, the state's
            // position and the reason the clip failed.
            auto clip = clips(path);
            if (!clip)
                return MakeError(where + ".clip: " + clip.error().message);
            state.clip = *clip;
        }
        // The clip's wrap mode gives the starting value and an explicit "loop" then replaces it,
        // so this must follow the clip and precede the override. A looping clip with "loop": false
        // gives a state that plays once, and "clampForever" counts as not looping.
        state.loop = state.clip && state.clip->wrapMode == WrapMode::Loop;
        if (auto it = s.find("loop"); it != s.end()) {
            if (!it->is_boolean())
                return MakeError(where + ".loop: expected true or false");
            state.loop = it->get<bool>();
        }
        if (auto it = s.find("speed"); it != s.end()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()))
                return MakeError(where + ".speed: expected a number");
            state.speed = it->get<float>();
        }
        out.states.push_back(std::move(state));
    }
    // Resolved after the loop, so that it can name a state from anywhere in the list. Without the
    // key, the index the controller was constructed with stays.
    if (auto it = doc.find("defaultState"); it != doc.end()) {
        if (!it->is_string())
            return MakeError(label + ": defaultState: expected a state name");
        auto index = out.FindState(it->get<std::string>());
        if (!index)
            return MakeError(label + ": defaultState: no state '" + it->get<std::string>() + "'");
        out.defaultState = *index;
    }
    return {};
}

// Knows only the words; whether a mode suits the parameter's type is decided in `ReadCondition`.
Result<ConditionMode> ReadMode(const std::string& text, const std::string& where)
{
    if (text == "if")
        return ConditionMode::If;
    if (text == "equals")
        return ConditionMode::Equals;
    if (text == "notEqual")
        return ConditionMode::NotEqual;
    if (text == "greater")
        return ConditionMode::Greater;
    if (text == "less")
        return ConditionMode::Less;
    return MakeError(where + ": mode: expected \"if\", \"equals\", \"notEqual\", \"greater\" or \"less\"");
}

// Needs the finished parameter list of `controller`, since the condition keeps the parameter's
// index and not its name.
Result<AnimatorCondition> ReadCondition(const Json& c, const AnimatorController& controller, const std::string& where)
{
    if (!c.is_object())
        return MakeError(where + ": expected an object");
    auto name = Text(c, "parameter", where);
    if (!name)
        return name.error();
    auto index = controller.FindParameter(*name);
    if (!index)
        return MakeError(where + ": no parameter '" + *name + "'");
    auto modeText = Text(c, "mode", where);
    if (!modeText)
        return modeText.error();
    auto mode = ReadMode(*modeText, where);
    if (!mode)
        return mode.error();
    // The 0 is only a filler: a trigger condition keeps it, and an integer condition replaces it
    // below.
    AnimatorCondition condition{*index, *mode, 0};
    bool trigger = controller.parameters[*index].type == AnimatorParameterType::Trigger;
    // Triggers go with "if" and integers with the other four modes; the two flags differ exactly
    // when the pair is wrong. A trigger with "equals" compares true with false and fails, while an
    // integer with "greater" compares false with false and passes.
    if (trigger != (*mode == ConditionMode::If))
        return MakeError(where + ": '" + *name + "' is " + (trigger ? "a trigger" : "an integer") +
                         (trigger ? ": only \"if\" tests it" : ": \"if\" tests triggers only"));
    // An integer test must state its number, as there is no default to compare with. On a trigger
    // condition a "value" key is not read at all.
    if (!trigger) {
        auto value = c.contains("value") ? Integer(c["value"], where + ".value")
                                         : Result<int>(MakeError(where + ": value is missing"));
        if (!value)
            return value.error();
        condition.value = *value;
    }
    return condition;
}

// Transitions stay in one list in file order, and that order is their priority when several could
// be taken, so it must not be sorted or grouped here in a way that changes it.
Result<void> ReadTransitions(const Json& doc, AnimatorController& out, const std::string& label)
{
    auto list = List(doc, "transitions", label);
    if (!list)
        return list.error();
    for (size_t i = 0; i < (*list)->size(); ++i) {
        const Json& t = (**list)[i];
        std::string where = label + ": transitions[" + std::to_string(i) + "]";
        if (!t.is_object())
            return MakeError(where + ": expected an object");
        AnimatorTransition transition;
        auto from = Text(t, "from", where);
        if (!from)
            return from.error();
        // "*" means any state and leaves `from` as constructed. It is tested before the lookup, so
        // a state that is itself named "*" can be a target but cannot be singled out as a source.
        if (*from != "*") {
            auto index = out.FindState(*from);
            if (!index)
                return MakeError(where + ": from: no state '" + *from + "'");
            transition.from = *index;
        }
        auto to = Text(t, "to", where);
        if (!to)
            return to.error();
        auto target = out.FindState(*to);
        if (!target)
            return MakeError(where + ": to: no state '" + *to + "'");
        transition.to = *target;
        // Null counts as no exit time. Values above 1 are accepted, as normalised time in a
        // looping state goes past 1: 1.5 lies in the middle of the second pass.
        if (auto it = t.find("exitTime"); it != t.end() && !it->is_null()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
                return MakeError(where + ".exitTime: expected a normalised time of 0 or more");
            transition.exitTime = it->get<float>();
        }
        if (auto it = t.find("conditions"); it != t.end()) {
            if (!it->is_array() || it->size() > kMaxControllerEntries)
                return MakeError(where + ".conditions: expected a list");
            for (size_t c = 0; c < it->size(); ++c) {
                auto condition = ReadCondition((*it)[c], out, where + ".conditions[" + std::to_string(c) + "]");
                if (!condition)
                    return condition.error();
                transition.conditions.push_back(*condition);
            }
        }
        // Checked once both keys are read. A missing "conditions" key and an empty list come to
        // the same thing, and without an exit time such a transition would have nothing to hold it
        // back.
        if (transition.conditions.empty() && !transition.exitTime)
            return MakeError(where + ": a transition needs a condition or an exit time");
        out.transitions.push_back(std::move(transition));
    }
    return {};
}

// The shared path of the file loader and the text parser; a failed read or parse comes in as `doc`
// and goes out as the same error. The three calls must stay in this order, because
// `ReadTransitions` looks up names in what the first two have filled.
Result<std::shared_ptr<AnimatorController>> ControllerFromDocument(const Result<Json>& doc, const std::string& label,
                                                                   const ClipResolver& clips)
{
    if (!doc)
        return doc.error();
    if (!doc->is_object())
        return MakeError(label + ": expected an object");
    auto controller = std::make_shared<AnimatorController>();
    if (auto r = ReadParameters(*doc, *controller, label); !r)
        return r.error();
    if (auto r = ReadStates(*doc, *controller, label, clips); !r)
        return r.error();
    if (auto r = ReadTransitions(*doc, *controller, label); !r)
        return r.error();
    return controller;
}

// Clips of a project controller come from the project's own store, so that a clip named by a
// scene and by a controller is one asset.
Result<std::shared_ptr<AnimationClip>> ProjectClip(const std::string& path)
{
    // Without a running engine or an open project this is an ordinary load error, which
    // `ReadStates` prefixes with the state concerned.
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !engine->project())
        return MakeError("no project to read '" + path + "' from");
    auto asset = engine->project()->assets().Load(path);
    if (!asset)
        return asset.error();
    // The store hands out the general asset type, so the actual type is checked before the pointer
    // is used as a clip. The cast pointer shares ownership with the store's result.
    auto clip = std::dynamic_pointer_cast<AnimationClip>(*asset);
    if (!clip)
        return MakeError("'" + path + "' is not an animation clip");
    return clip;
}

// Only the registration happens during static initialisation. `ProjectClip` runs when a controller
// file is loaded, so the engine and project are looked up then and need not exist yet.
const bool controllerFactoryRegistered = [] {
    RegisterAssetFactory(".controller", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        std::string label = file.filename().string();
        auto controller = ControllerFromDocument(ReadJsonFile(file, label), label, ProjectClip);
        if (!controller)
            return controller.error();
        return std::shared_ptr<Asset>(*controller);
    });
    return true;
}();

} // namespace

// The resolver is used only during this call and is not kept. With a resolver of its own, a caller
// can build a controller without an engine or a project.
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(std::string_view text, const std::string& label,
                                                                    const ClipResolver& clips)
{
    return ControllerFromDocument(ParseDataText(text, label), label, clips);
}

} // namespace engine
