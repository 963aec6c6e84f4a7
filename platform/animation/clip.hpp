// Animation clips: a length, a wrap mode and events, read from ".anim" files (JSON data).
//
//   {"name": "Spin", "length": 2.0, "wrapMode": "once",
//    "events": [{"time": 0.0, "operation": "OnStart"},
//               {"time": 2.0, "operation": "EndAnimation", "argument": 1}]}
//
// `name` is optional (the file name without ".anim" otherwise); `wrapMode` is "once" (the default),
// "loop" or "clampForever"; an event's `argument` is an integer, a number with a fraction or a
// point (a float), a text, or absent. A clip carries no pose curves: nothing in the app reads a
// pose, so an animation here is its clock and its events.
//
// Both players of clips (the state machine `Animator` and the legacy `Animation`) sweep their
// clock through `FireClipEvents` once per frame, so that an event fires in the frame whose time
// crosses it, whichever player runs the clip.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationEvent {
    float time = 0;
    std::string operation;
    Value argument; // none, int, float or string
};

class AnimationClip : public Asset {
public:
    float length = 0; // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEvent> events; // in time order; events at one time keep their file order
    // The clip's own name from its data; empty when it has none.
    std::string declaredName;

    // The name that states are known by: the declared one, else the file name.
    const std::string& ClipName() const { return declaredName.empty() ? name : declaredName; }
};

// A clip from its JSON text; errors name `label`.
Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(std::string_view text, const std::string& label);
Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(const std::filesystem::path& file);

// How the events of one frame's sweep are judged: the clock moved from `from` to `to` (seconds,
// unwrapped: a looping clip's clock goes on past its length, one pass per length).
struct ClipSweep {
    double from = 0;
    double to = 0;
    bool includeStart = false; // the first sweep after a start also fires events at `from`
    bool looping = false;
};

// Fires, in time order, every event of `clip` that the sweep crosses, on the components of `target`.
// `stillCurrent` is asked after each call: a receiver that restarted, stopped or moved the clip ends
// the sweep, so that no event of a clock that is no longer running fires.
void FireClipEvents(const AnimationClip& clip, const ClipSweep& sweep, GameObject& target,
                    const std::function<bool()>& stillCurrent);

// Calls the event's operation on every component of `target` that has one of that name, disabled
// components included, each call guarded; logs one line when none has it.
void SendAnimationEvent(const AnimationEvent& event, GameObject& target);

// The tolerance of clock comparisons: frame times are sums of doubles, event times floats.
inline constexpr double kClipTimeEpsilon = 1e-6;

} // namespace engine
