// The state-machine player: an animator controller (controller.hpp) with its parameters, its current
// state and that state's clock. Each frame (players.hpp) it moves the clock by the frame time times
// the state's speed and its own, fires the clip events the clock crossed, and then takes at most one
// transition: any-state transitions first, then the current state's, each list in file order. The
// transition taken clears the triggers it tested and enters its target at time 0; the target's
// clock starts in the next frame, whose sweep includes the events at time 0.
#pragma once

#include "platform/animation/controller.hpp"
#include "platform/animation/players.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An animator's parameter as it stands, for tests and the runner.
struct AnimatorParameterValue {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int intValue = 0;
    bool triggerSet = false;
};

// An animator's parameters as the runner and tests read them: one record, each parameter by its
// name, an integer as its number and a trigger as whether it is set ({"State": 1, "ChangeState": false}).
struct AnimatorParameterValues {
    std::vector<AnimatorParameterValue> values;
};

template <>
struct FieldCodec<AnimatorParameterValues> {
    static Result<void> Read(const Json&, AnimatorParameterValues&, ReadContext& ctx)
    {
        return ctx.Fail("an animator's parameters are read-only");
    }
    static Json Write(const AnimatorParameterValues& v, WriteContext&)
    {
        Json out = Json::object();
        for (const auto& p : v.values)
            out[p.name] = p.type == AnimatorParameterType::Int ? Json(p.intValue) : Json(p.triggerSet);
        return out;
    }
};

class Animator : public AnimationPlayer {
public:
    static void Describe(TypeBuilder<Animator>& t);

    std::shared_ptr<AnimatorController> controller;
    float speed = 1; // multiplies every state's speed

    // An unknown parameter, or one of the other type, changes nothing and logs one warning.
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // Back to the default state at time 0, with every parameter at its default and every trigger
    // cleared: the pose and the state machine start over, as on a fresh model.
    void Rebind();
    // Moves to the state at once. Naming the current state changes nothing (it does not restart);
    // the form with a normalised time always enters the state at that time. Layer 0 (or -1) only.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer, float normalizedTime);

    // What the animator records. A state without a clip (or with an empty one) lasts one second.
    std::string currentStateName() const;
    // Seconds and normalised time in the current state; a looping state counts its passes (1.5 is
    // halfway through the second pass), a state that does not loop stops at 1.
    double stateTime() const;
    double normalizedTime() const;
    std::vector<AnimatorParameterValue> parameters() const;
    bool hasController() const { return controller != nullptr; }

protected:
    void AdvancePlayer(double seconds) override;

private:
    struct Runtime {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<int> ints;
        std::vector<bool> triggers;
        size_t state = 0;
        double time = 0;
        bool fresh = true;
        uint64_t generation = 0;
    };

    // Binds the runtime to the controller when that changed (or was set for the first time).
    const AnimatorController* Bound() const;
    void Enter(size_t state, double time) const;
    double StateLength(size_t state) const;
    std::optional<size_t> Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const;
    bool ExitTimeReached(const AnimatorTransition& t, double fromNormalized, double toNormalized, bool includeStart) const;
    bool ConditionsHold(const AnimatorTransition& t) const;

    mutable Runtime run_;
};

} // namespace engine
