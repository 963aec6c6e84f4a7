// Legacy clip animation: an `Animation` component plays its clips by name, one state per clip.
//
// A state has a time, a speed, an enabled flag (playing), a wrap mode and the clip's length.
// `Play(name)` stops every other state and plays that one: from time 0 when it was not playing,
// from where it is when it was (so that a content paused by speed 0 goes on when played again).
// A once-clip that reaches its end fires its end events, then stops with its time back at 0; a
// looping clip's time goes on past its length (one pass per length); "clampForever" holds at the
// end and keeps playing. The states advance in the animation phase (players.hpp).
#pragma once

#include "platform/animation/clip.hpp"
#include "platform/animation/players.hpp"
#include "platform/core/registry.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation;

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_->length; }

    double time() const { return time_; }
    // Moving the time (or the enabled flag) ends the events of the frame being swept, if any.
    void SetTime(double seconds);
    double normalizedTime() const { return clip_->length > 0 ? time_ / clip_->length : 0; }
    void SetNormalizedTime(double value) { SetTime(value * clip_->length); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    float speed = 1;
    WrapMode wrapMode = WrapMode::Once;

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0;
    bool enabled_ = false;
    bool fresh_ = false;
    uint64_t generation_ = 0;
};

class Animation : public AnimationPlayer {
public:
    static void Describe(TypeBuilder<Animation>& t);

    std::shared_ptr<AnimationClip> clip; // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    // False (with one warning) when there is no state of that name.
    bool Play(const std::string& name);
    // The default clip.
    bool Play();
    // Every state stops, its time back to 0.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    // The state of a clip by its name, or none.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    std::vector<AnimationState*> states();
    std::vector<const AnimationState*> states() const;

    // The default clip plays when the component is enabled on an active object and nothing plays.
    void OnEnable() override;

protected:
    void AdvancePlayer(double seconds) override;

private:
    // States follow the clip list: a clip added to it gets its state at the next look.
    void SyncStates() const;
    void AdvanceState(AnimationState& state, double seconds);

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::vector<AnimationClip*> synced_;
};

} // namespace engine
