/*
 * Keeps the faces of one solid and judges the pupil's answer for it. The public methods gather the
 * faces before using them, so they work even if Awake has not run yet. A reset clears the faces'
 * answers, repaints them and closes the solid to taps.
 */
#include "activities/lessons/Lesson4Item.hpp"
#include "platform/bundle/policy.hpp"

namespace vantrel {

void Lesson4Item::Awake() { Gather(); }

void Lesson4Item::Gather()
{
    if (gathered_)
        return;
    gathered_ = true;
    surfaces.clear();
    for (Lesson4Surface* surface : gameObject().GetComponentsInChildren<Lesson4Surface>())
        surfaces.emplace_back(surface);
}

void Lesson4Item::ResetItem()
{
    Gather();
    for (auto& surface : surfaces) {
        surface->answer = false;
        surface->Paint(false);
    }
    isActive = false;
}

void Lesson4Item::SetActiveSurface(bool flag)
{
    Gather();
    for (auto& surface : surfaces)
        surface->SetEnabled(flag);
}

bool Lesson4Item::CheckAnswer(bool _isPrism)
{
    Gather();
    // A prism needs both the prism choice and every face matching: with five faces, one missed or
    // wrongly tapped gives 4 of 5, a wrong answer. For a solid that is no prism the choice alone
    // decides.
    if (isPrism) {
        size_t matching = 0;
        for (const auto& surface : surfaces)
            if (surface->CheckAnswer())
                ++matching;
        isCorrect = _isPrism && matching == surfaces.size();
    } else {
        isCorrect = !_isPrism;
    }
    return isCorrect;
}

void Lesson4Item::Describe(engine::TypeBuilder<Lesson4Item>& t)
{
    t.Field(VANTREL_MEMBER(Lesson4Item, surfaces))
        .Field(VANTREL_MEMBER(Lesson4Item, isActive))
        .Field(VANTREL_MEMBER(Lesson4Item, isCorrect))
        .Field(VANTREL_MEMBER(Lesson4Item, isPrism))
        .Op(VANTREL_MEMBER(Lesson4Item, ResetItem))
        .Op(VANTREL_MEMBER(Lesson4Item, SetActiveSurface))
        .Op(VANTREL_MEMBER(Lesson4Item, CheckAnswer));
}

VANTREL_CONTENT_COMPONENT(Lesson4Item)

} // namespace vantrel
