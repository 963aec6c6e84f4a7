// Animation players and the frame phase that advances them.
//
// `Animator` runs an animator controller (controller.hpp): its parameters, its current state and
// that state's clock; `Animation` (animation.hpp) plays legacy clips by name. Both advance in one
// fixed place of the frame, the engine's `AnimationPlayers::Step` (`Engine::animation()`; a player
// belongs to the engine running when it was made), after routines, delayed calls and the audio
// and video clocks and before the late per-frame hooks, in creation order. Each frame a player moves
// its clock by the frame time times its speeds, fires the clip events the clock crossed (clip.hpp),
// and an animator then takes at most one transition.
//
// A player advances only while it is enabled on an active object: disabling it holds its state,
// its time and its parameters where they are (the media managers pause a model that way), and
// enabling it goes on from there.
//
// The same phase then moves the tweens on (tween.hpp), after every player.
#pragma once

#include "platform/animation/tween.hpp"
#include "platform/core/object.hpp"

#include <vector>

namespace engine {

class AnimationPlayers;

// A component that the animation phase advances.
class AnimationPlayer : public Component {
public:
    AnimationPlayer();
    ~AnimationPlayer() override;

protected:
    friend class AnimationPlayers;
    virtual void AdvancePlayer(double seconds) = 0;

private:
    AnimationPlayers* players_ = nullptr; // the phase that advances this player; none without an engine
};

class AnimationPlayers {
public:
    AnimationPlayers() = default;
    ~AnimationPlayers();
    AnimationPlayers(const AnimationPlayers&) = delete;
    AnimationPlayers& operator=(const AnimationPlayers&) = delete;

    // One frame of every enabled player on an active object, in creation order, then of the tweens.
    void Step(double seconds);

    Tweens& tweens() { return tweens_; }

private:
    friend class AnimationPlayer;
    std::vector<AnimationPlayer*> players_;
    Tweens tweens_;
};

} // namespace engine
