// Animator controllers: the state machine an `Animator` runs, read from ".controller" files (JSON).
//
//   {"parameters": [{"name": "State", "type": "int", "default": 0},
//                   {"name": "ChangeState", "type": "trigger"}],
//    "states": [{"name": "Intro", "clip": "assets/anim/Intro.anim", "speed": 1, "loop": false},
//               {"name": "Idle", "clip": "assets/anim/Idle.anim"}],
//    "defaultState": "Intro",
//    "transitions": [{"from": "Intro", "to": "Idle", "exitTime": 1.0},
//                    {"from": "*", "to": "Idle", "conditions": [
//                        {"parameter": "ChangeState", "mode": "if"},
//                        {"parameter": "State", "mode": "equals", "value": 1}]}]}
//
// Parameters are integers ("int") and triggers ("trigger", default false). A state's clip is named
// by its path within the project (a ".anim" file) and may be absent; `speed` defaults to 1 and
// `loop` to the clip's own wrap mode. `defaultState` defaults to the first state. A transition
// leaves one state ("from") or any state ("*"); its conditions are a trigger being set ("if") or an
// integer compared with a value ("equals", "notEqual", "greater", "less"); `exitTime` (normalised
// time of the state it leaves) is optional, but a transition needs a condition or an exit time.
// Transitions from any state are tried before those of the current state, each list in file order.
#pragma once

#include "platform/animation/clip.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int defaultInt = 0;
    bool defaultTrigger = false;
};

enum class ConditionMode { If, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    size_t parameter = 0; // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    int value = 0;
};

struct AnimatorStateData {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = false;
};

struct AnimatorTransition {
    static constexpr size_t kAnyState = SIZE_MAX;
    size_t from = kAnyState; // a state index, or any state
    size_t to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    size_t defaultState = 0;
    std::vector<AnimatorTransition> transitions;

    std::optional<size_t> FindState(std::string_view stateName) const;
    std::optional<size_t> FindParameter(std::string_view parameterName) const;
};

// Finds the clip named by a state; the project's asset store for files of the project.
using ClipResolver = std::function<Result<std::shared_ptr<AnimationClip>>(const std::string& path)>;

Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(std::string_view text, const std::string& label,
                                                                    const ClipResolver& clips);

} // namespace engine
