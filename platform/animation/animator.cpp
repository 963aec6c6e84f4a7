/*
 * Runs a controller's state machine: each advance moves the current state forward, fires its clip
 * events and takes at most one transition. What changes at run time lives in run_, which even
 * const getters may fill, because Bound sets it up on the first look. Bound must come before any
 * use of run_, as it notices a changed controller and resets parameters and state. Enter is the
 * one way into a state and raises the generation by which AdvancePlayer sees that a receiver moved
 * the animator.
 */
#include "platform/animation/animator.hpp"

#include "platform/core/text.hpp"

#include <cmath>

namespace engine {

void Animator::Describe(TypeBuilder<Animator>& t)
{
    t.Field(VANTREL_MEMBER(Animator, controller))
        .Field(VANTREL_MEMBER(Animator, speed))
        .Property(VANTREL_MEMBER(Animator, currentStateName))
        .Property(VANTREL_MEMBER(Animator, stateTime))
        .Property(VANTREL_MEMBER(Animator, normalizedTime))
        .Property("parameters", [](const Animator& a) { return AnimatorParameterValues{a.parameters()}; })
        .Op(VANTREL_MEMBER(Animator, SetInteger))
        .Op(VANTREL_MEMBER(Animator, SetTrigger))
        .Op(VANTREL_MEMBER(Animator, ResetTrigger))
        .Op(VANTREL_MEMBER(Animator, Rebind))
        .Op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

const AnimatorController* Animator::Bound() const
{
    // A replaced controller is noticed here, at the next look, by its pointer alone; edits inside
    // the same controller are not.
    if (run_.controller == controller)
        return run_.controller.get();
    // The counter survives the reset, so a value captured earlier does not match again: 7 becomes
    // 8 here and 9 in Enter.
    uint64_t generation = run_.generation + 1;
    run_ = Runtime{};
    run_.controller = controller;
    run_.generation = generation;
    if (!controller)
        return nullptr;
    for (const auto& p : controller->parameters) {
        // Both lists get an entry for every parameter, whatever its type, so one controller index
        // works for both.
        run_.ints.push_back(p.defaultInt);
        run_.triggers.push_back(p.defaultTrigger);
    }
    Enter(controller->defaultState, 0);
    return controller.get();
}

void Animator::Enter(size_t state, double time) const
{
    run_.state = state;
    run_.time = time;
    run_.fresh = true;
    ++run_.generation;
}

double Animator::StateLength(size_t state) const
{
    const auto& clip = run_.controller->states[state].clip;
    // A state without a clip, or with one of length 0, lasts one second; the result is never 0, so
    // callers can divide by it.
    return clip && clip->length > 0 ? clip->length : 1.0;
}

std::optional<size_t> Animator::Parameter(std::string_view name, AnimatorParameterType type,
                                          const char* operation) const
{
    const AnimatorController* c = Bound();
    if (!c) {
        Debug::LogWarning(std::string("Animator.") + operation + " on '" + gameObject().Path() +
                          "': the animator has no controller");
        return std::nullopt;
    }
    auto index = c->FindParameter(name);
    // A parameter of the other type is refused like an unknown one; getters then answer 0 or false
    // and setters change nothing.
    if (!index || c->parameters[*index].type != type) {
        Debug::LogWarning(std::string("Animator.") + operation + " on '" + gameObject().Path() + "': parameter '" +
                          std::string(name) + "' does not exist" +
                          (index ? (type == AnimatorParameterType::Int ? " as an integer" : " as a trigger") : ""));
        return std::nullopt;
    }
    return index;
}

void Animator::SetInteger(const std::string& name, int value)
{
    if (auto index = Parameter(name, AnimatorParameterType::Int, "SetInteger"))
        run_.ints[*index] = value;
}

int Animator::GetInteger(const std::string& name) const
{
    auto index = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return index ? run_.ints[*index] : 0;
}

void Animator::SetTrigger(const std::string& name)
{
    if (auto index = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"))
        run_.triggers[*index] = true;
}

void Animator::ResetTrigger(const std::string& name)
{
    if (auto index = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"))
        run_.triggers[*index] = false;
}

bool Animator::GetTrigger(const std::string& name) const
{
    auto index = Parameter(name, AnimatorParameterType::Trigger, "GetTrigger");
    return index && run_.triggers[*index];
}

void Animator::Rebind()
{
    // Forgetting the binding makes the next look at the controller start it afresh.
    run_.controller.reset();
    Bound();
}

void Animator::Play(const std::string& stateName)
{
    const AnimatorController* c = Bound();
    auto index = c ? c->FindState(stateName) : std::nullopt;
    if (!index) {
        Debug::LogWarning("Animator.Play on '" + gameObject().Path() + "': no state '" + stateName + "'");
        return;
    }
    // Playing the current state again keeps its time; the overload with a layer restarts it.
    if (*index != run_.state)
        Enter(*index, 0);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime)
{
    const AnimatorController* c = Bound();
    auto index = c ? c->FindState(stateName) : std::nullopt;
    if (!index || (layer != 0 && layer != -1)) {
        Debug::LogWarning("Animator.Play on '" + gameObject().Path() + "': no state '" + stateName + "' in layer " +
                          std::to_string(layer));
        return;
    }
    // Not-a-number, infinite and negative values become 0. For a length of 2 seconds, 2.25 enters
    // a looping state at 4.5 seconds and any other state at 2, its end.
    double at = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    if (!c->states[*index].loop)
        at = std::min(at, 1.0);
    Enter(*index, at * StateLength(*index));
}

std::string Animator::currentStateName() const
{
    const AnimatorController* c = Bound();
    return c ? c->states[run_.state].name : std::string();
}

double Animator::stateTime() const { return Bound() ? run_.time : 0.0; }

double Animator::normalizedTime() const { return Bound() ? run_.time / StateLength(run_.state) : 0.0; }

std::vector<AnimatorParameterValue> Animator::parameters() const
{
    std::vector<AnimatorParameterValue> out;
    if (const AnimatorController* c = Bound())
        for (size_t i = 0; i < c->parameters.size(); ++i)
            out.push_back({c->parameters[i].name, c->parameters[i].type, run_.ints[i], run_.triggers[i]});
    return out;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, double fromNormalized, double toNormalized,
                               bool includeStart) const
{
    double exit = *t.exitTime;
    // A state that does not loop is held at its length, so an exit time of 1.5 is treated as 1.
    // The answer stays true from then on, which lets a transition wait at the end for its
    // conditions.
    if (!run_.controller->states[run_.state].loop)
        return toNormalized >= std::min(exit, 1.0) - kClipTimeEpsilon;
    // A looping state reaches an exit time below 1 once in every pass, a later one only once.
    double first = exit;
    if (exit < 1) {
        // k is the first pass whose exit point still lies ahead. With exit 0.75, a step from 1.5
        // to 1.8 gives k = 1 and first = 1.75, which is reached; the next step to 1.9 gives 2.75,
        // which is not. A start exactly at 0.75 counts only with includeStart; otherwise the next
        // point is 1.75, so one pass is not counted twice.
        double k = includeStart ? std::ceil(fromNormalized - exit - kClipTimeEpsilon)
                                : std::floor(fromNormalized - exit + kClipTimeEpsilon) + 1;
        first = std::max(k, 0.0) + exit;
    }
    bool afterStart = includeStart ? first >= fromNormalized - kClipTimeEpsilon : first > fromNormalized + kClipTimeEpsilon;
    return afterStart && first <= toNormalized + kClipTimeEpsilon;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    // An empty list holds, so a transition without conditions depends on its exit time alone, or
    // is taken at once if it has none.
    for (const auto& c : t.conditions) {
        int value = run_.ints[c.parameter];
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = run_.triggers[c.parameter]; break;
        case ConditionMode::Equals: holds = value == c.value; break;
        case ConditionMode::NotEqual: holds = value != c.value; break;
        case ConditionMode::Greater: holds = value > c.value; break;
        case ConditionMode::Less: holds = value < c.value; break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::AdvancePlayer(double seconds)
{
    // Held for the frame: a receiver of an event may replace the controller.
    std::shared_ptr<const AnimatorController> held = Bound() ? run_.controller : nullptr;
    if (!held)
        return;
    const AnimatorStateData& state = held->states[run_.state];
    double length = StateLength(run_.state);
    double step = seconds * speed * state.speed;
    // A negative speed would play backwards, which no content does; it holds the state instead.
    if (!(step > 0))
        step = 0;
    double from = run_.time;
    double to = from + step;
    if (!state.loop && to > length)
        to = length;
    bool includeStart = run_.fresh;
    run_.fresh = false;
    run_.time = to;
    uint64_t generation = run_.generation;
    auto alive = aliveFlag();
    // Rebind keeps the same controller but raises the generation, so comparing controllers alone
    // would miss it.
    auto current = [&] { return *alive && run_.generation == generation && run_.controller == held; };
    if (state.clip)
        FireClipEvents(*state.clip, {from, to, includeStart, state.loop}, gameObject(), current);
    // A receiver that moved the animator (Play, Rebind, another controller) decided its state for
    // this frame; the transitions wait for the next one.
    if (!current())
        return;
    double fromNormalized = from / length, toNormalized = to / length;
    // Transitions from any state are tried before those of the current state, each group in the
    // controller's order, and the first that fits wins.
    for (bool anyState : {true, false}) {
        for (const auto& t : held->transitions) {
            if ((t.from == AnimatorTransition::kAnyState) != anyState || (!anyState && t.from != run_.state))
                continue;
            if (t.exitTime && !ExitTimeReached(t, fromNormalized, toNormalized, includeStart))
                continue;
            if (!ConditionsHold(t))
                continue;
            // Triggers are used up only by the transition that is taken; a failed check leaves
            // them set for later frames.
            for (const auto& c : t.conditions)
                if (c.mode == ConditionMode::If)
                    run_.triggers[c.parameter] = false;
            // Any part of the step beyond the exit point is dropped: the new state begins at 0 and
            // first moves on the next advance.
            Enter(t.to, 0);
            return;
        }
    }
}

VANTREL_COMPONENT(Animator)

} // namespace engine
