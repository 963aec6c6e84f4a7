/*
 * Keeps one state per clip name and moves the enabled states forward, firing their clip events on
 * the way. SyncStates builds the states when the clip fields have changed, and every method that
 * looks through states_ has it run first. A generation counter on each state links the parts:
 * SetTime and SetEnabled raise it, and the advance compares it to learn that an event receiver has
 * taken the state over.
 */
#include "platform/animation/animation.hpp"

#include "platform/core/text.hpp"

#include <algorithm>

namespace engine {

void AnimationState::SetTime(double seconds)
{
    time_ = seconds;
    // An enabled state that is moved has its next sweep include the new time itself; a disabled
    // one gets this mark only when SetEnabled turns it on.
    fresh_ = enabled_;
    ++generation_;
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !enabled_)
        fresh_ = true;
    enabled_ = enabled;
    ++generation_;
}

void Animation::Describe(TypeBuilder<Animation>& t)
{
    t.Field(VANTREL_MEMBER(Animation, clip))
        .Field(VANTREL_MEMBER(Animation, clips))
        .Field(VANTREL_MEMBER(Animation, playAutomatically))
        // Each state's time and speed by its clip's name, for checks of where an animation stands.
        .Property("stateTimes",
                  [](const Animation& self) {
                      std::map<std::string, double> times;
                      for (const AnimationState* state : self.states())
                          times[state->name()] = state->time();
                      return times;
                  })
        .Property("stateSpeeds",
                  [](const Animation& self) {
                      std::map<std::string, float> speeds;
                      for (const AnimationState* state : self.states())
                          speeds[state->name()] = state->speed;
                      return speeds;
                  })
        .Op("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Op("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

void Animation::SyncStates() const
{
    std::vector<AnimationClip*> now;
    if (clip)
        now.push_back(clip.get());
    for (const auto& c : clips)
        if (c)
            now.push_back(c.get());
    // The raw pointers serve only to notice a change. With clip A and clips A and B the list is A,
    // A, B, which yields two states, since add skips a name it already has. States are not removed
    // when a clip leaves the fields.
    if (now == synced_)
        return;
    synced_ = now;
    auto add = [this](const std::shared_ptr<AnimationClip>& c) {
        if (!c)
            return;
        for (const auto& s : states_)
            if (s->name_ == c->ClipName())
                return;
        auto state = std::make_unique<AnimationState>();
        state->name_ = c->ClipName();
        state->clip_ = c;
        // Copied once at creation, so a state's wrap mode can be changed without touching the
        // clip.
        state->wrapMode = c->wrapMode;
        states_.push_back(std::move(state));
    };
    add(clip);
    for (const auto& c : clips)
        add(c);
}

AnimationState* Animation::GetState(const std::string& name)
{
    SyncStates();
    for (const auto& s : states_)
        if (s->name_ == name)
            return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::states()
{
    SyncStates();
    std::vector<AnimationState*> out;
    for (const auto& s : states_)
        out.push_back(s.get());
    return out;
}

std::vector<const AnimationState*> Animation::states() const
{
    SyncStates();
    std::vector<const AnimationState*> out;
    for (const auto& s : states_)
        out.push_back(s.get());
    return out;
}

bool Animation::Play(const std::string& name)
{
    AnimationState* target = GetState(name);
    if (!target) {
        Debug::LogWarning("Animation.Play on '" + gameObject().Path() + "': no clip '" + name + "'");
        return false;
    }
    // Disabled first, then rewound: SetTime on a state that is no longer enabled leaves its fresh
    // mark clear.
    for (const auto& s : states_)
        if (s.get() != target && s->enabled_) {
            s->SetEnabled(false);
            s->SetTime(0);
        }
    // A target already enabled is left alone and keeps its generation, so a clip event that plays
    // its own clip does not cut the sweep short.
    if (!target->enabled_) {
        target->SetTime(0);
        target->SetEnabled(true);
    }
    return true;
}

bool Animation::Play()
{
    if (!clip) {
        Debug::LogWarning("Animation.Play on '" + gameObject().Path() + "': no default clip");
        return false;
    }
    return Play(clip->ClipName());
}

void Animation::Stop()
{
    SyncStates();
    for (const auto& s : states_) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::Stop(const std::string& name)
{
    if (AnimationState* s = GetState(name)) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

bool Animation::IsPlaying(const std::string& name) const
{
    // Only the enabled flag counts, so a state held at speed 0 is still playing.
    SyncStates();
    for (const auto& s : states_)
        if (s->name_ == name)
            return s->enabled_;
    return false;
}

bool Animation::isPlaying() const
{
    SyncStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::OnEnable()
{
    if (playAutomatically && clip && !isPlaying())
        Play();
}

void Animation::AdvanceState(AnimationState& state, double seconds)
{
    const AnimationClip& clip = *state.clip_;
    double length = clip.length;
    double step = seconds * state.speed;
    // A negative speed would play backwards, which no content does; it holds the state instead.
    if (!(step > 0))
        step = 0;
    double from = state.time_;
    double to = from + step;
    bool looping = state.wrapMode == WrapMode::Loop && length > 0;
    // A once-clip of length 2 at 1.9 with a step of 0.2 gets to = 2.1, capped at 2, and ends is
    // true: the sweep covers 1.9 to 2, then the state stops at 0. A loop of length 0 does not
    // count as looping and stays at 0.
    bool ends = state.wrapMode == WrapMode::Once && to >= length - kClipTimeEpsilon;
    if (!looping && to > length)
        to = length;
    bool includeStart = state.fresh_;
    // Mark and time are written before the events fire, so that a receiver's own SetTime or Play
    // is not overwritten afterwards.
    state.fresh_ = false;
    state.time_ = to;
    uint64_t generation = state.generation_;
    auto alive = aliveFlag();
    // The alive flag is tested first because a receiver may destroy the component, and the state
    // with it.
    auto current = [&] { return *alive && state.generation_ == generation; };
    FireClipEvents(clip, {from, to, includeStart, looping}, gameObject(), current);
    if (ends && current()) {
        state.enabled_ = false;
        state.time_ = 0;
        ++state.generation_;
    }
}

void Animation::AdvancePlayer(double seconds)
{
    SyncStates();
    // The states playing when the pass starts, each as it was then: a state that a receiver starts
    // (Play from an event) begins in the next frame, one it stops or moves is not advanced again.
    // States live as long as the component, so the pointers hold while receivers add clips.
    std::vector<std::pair<AnimationState*, uint64_t>> playing;
    for (const auto& state : states_)
        if (state->enabled_)
            playing.emplace_back(state.get(), state->generation_);
    for (auto [state, generation] : playing) {
        // Asked again before every state, because a receiver may have disabled the component
        // during the previous one.
        if (!isActiveAndEnabled())
            return;
        if (state->enabled_ && state->generation_ == generation)
            AdvanceState(*state, seconds);
    }
}

VANTREL_COMPONENT(Animation)

} // namespace engine
