/*
 * Runs the tweens of the engine's animation phase: AnchoredPosition queues one, Step moves the
 * queue on once per call, and Kill takes one out by its id. The free functions at the end forward
 * to the running engine's list, so they need a current engine.
 */
#include "platform/animation/tween.hpp"

#include "platform/animation/players.hpp"
#include "platform/engine/engine.hpp"

#include <algorithm>

namespace engine {

float Eased(Ease ease, float t)
{
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        // Starts at twice the linear speed and flattens out at 1: t = 0.5 gives 0.75.
        return t * (2 - t);
    }
    return t;
}

TweenId Tweens::AnchoredPosition(Transform& target, Vec2 end, double duration, Ease ease)
{
    if (duration <= 0) {
        target.SetAnchoredPosition(end);
        return 0;
    }
    // Ids count up from 1, so a queued tween is not mistaken for the 0 of one that ended at once.
    const TweenId id = next_++;
    tweens_.push_back(Tween{id, Ref<Transform>(&target), target.anchoredPosition(), end, duration, 0, ease});
    return id;
}

void Tweens::Kill(TweenId id)
{
    std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

bool Tweens::Running(TweenId id) const
{
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

void Tweens::Step(double seconds)
{
    // Setting a position runs no hook, so nothing can add or kill a tween during the pass.
    for (Tween& tween : tweens_) {
        Transform* target = tween.target.Get();
        if (!target)
            continue;
        tween.elapsed += seconds;
        // The small allowance absorbs rounding in the summed frame times: ten steps of 0.1 add up
        // to just under 1, and a tween of 1 second still ends on the tenth.
        if (tween.elapsed + 1e-9 >= tween.duration) {
            target->SetAnchoredPosition(tween.end);
            continue;
        }
        const float k = Eased(tween.ease, static_cast<float>(tween.elapsed / tween.duration));
        target->SetAnchoredPosition(tween.start + (tween.end - tween.start) * k);
    }
    // Must use the same end test as the loop, so that a tween goes in the very pass that set its
    // end.
    std::erase_if(tweens_, [](const Tween& t) { return !t.target.Get() || t.elapsed + 1e-9 >= t.duration; });
}

TweenId TweenAnchoredPosition(Transform& target, Vec2 end, float duration, Ease ease)
{
    return Engine::Current().animation().tweens().AnchoredPosition(target, end, duration, ease);
}

void KillTween(TweenId id)
{
    if (id != 0)
        Engine::Current().animation().tweens().Kill(id);
}

} // namespace engine
