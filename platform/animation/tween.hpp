// Tweens: a UI object's anchored position moved to an end over a duration, as a tweening package
// moves it. A tween is not a component: it belongs to the engine's animation phase, where every
// tween made before the phase moves on (one made earlier in a frame moves in that frame's phase), in
// creation order after the animation players, whatever becomes of
// the objects that asked for it, until it reaches its end or is stopped. Its target is held by a
// checked handle, so a tween whose object is destroyed ends quietly. The object need not be active:
// a tween keeps moving a hidden object, and whoever hides it stops the tween if that matters.
//
// The start is the position when the tween is made. Each frame it moves on by the frame time and
// sets start + (end - start) x curve(elapsed / duration); at the end it sets the end itself and
// ends. A duration of 0 or less sets the end at once and makes no tween. Two tweens of one object
// both run; the one made later writes last.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// Curves over 0..1. `OutQuad` (fast, then slowing) is the package's default.
enum class Ease { Linear, OutQuad };
float Eased(Ease ease, float t);

// A tween's number; 0 for none (a tween that set its end at once).
using TweenId = uint64_t;

class Tweens {
public:
    TweenId AnchoredPosition(Transform& target, Vec2 end, double duration, Ease ease = Ease::OutQuad);
    // Stops a tween where it is; an unknown or finished one is left alone.
    void Kill(TweenId id);
    bool Running(TweenId id) const;
    size_t running() const { return tweens_.size(); }

    // The animation phase: every tween made before this frame moves on by `seconds`.
    void Step(double seconds);

private:
    struct Tween {
        TweenId id;
        Ref<Transform> target;
        Vec2 start, end;
        double duration;
        double elapsed = 0;
        Ease ease;
    };
    std::vector<Tween> tweens_;
    TweenId next_ = 1;
};

// The running engine's tweens (app code's way in).
TweenId TweenAnchoredPosition(Transform& target, Vec2 end, float duration, Ease ease = Ease::OutQuad);
void KillTween(TweenId id);

} // namespace engine
