/*
 * Steps through a fixed table that ties an animator state, a narration clip and button changes to
 * each index. Next, Previous and Skip move `index` and then call CheckIndex, which alone applies a
 * step. OnEnable puts the skip overlay up and disables the animator; Skip and EndAnimationTest
 * swap the overlay for the step buttons.
 */
#include "activities/lessons/TestCodeButtonUI.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"

#include <algorithm>

namespace vantrel {

namespace {

using Change = TestCodeButtonUI::Change;
// Keep relies on what earlier steps left, so the table has to work in both directions. Tri_20
// shows next and hides answer to undo Question when the pupil comes back from it.
constexpr Change K = Change::Keep, S = Change::Show, H = Change::Hide;

// State, clip, then the next, previous and answer buttons' changes.
const TestCodeButtonUI::Step kSteps[] = {
    {"Intro", 0, K, H, K},    {"Tri_5", 1, K, S, K},  {"Tri_6", 2, K, K, K},  {"Tri_8", 3, K, K, K},
    {"Tri_9", 3, K, K, K},    {"Tri_10", 3, K, K, K}, {"Tri_12", 3, K, K, K}, {"Tri_15", 3, K, K, K},
    {"Tri_18", 3, K, K, K},   {"Tri_20", 4, S, K, H}, {"Question", 5, H, K, S}, {"Answer", 6, K, K, H},
};

void Apply(Change change, const engine::Ref<engine::Button>& button)
{
    if (change != Change::Keep)
        button->gameObject().SetActive(change == Change::Show);
}

} // namespace

// The caller must pass 0 to 11; the index is not checked.
const TestCodeButtonUI::Step& TestCodeButtonUI::StepAt(int step) { return kSteps[step]; }

void TestCodeButtonUI::OnEnable()
{
    // The step stays where it was left: a second enabling goes on from it.
    canvas->SetActive(false);
    skipCanvas->SetActive(true);
    anim->SetEnabled(false);
}

void TestCodeButtonUI::Next()
{
    // On the last step the index stays at 11, and that step is applied again.
    index = std::min(index + 1, kLastStep);
    CheckIndex();
}

void TestCodeButtonUI::Previous()
{
    index = std::max(index - 1, 0);
    CheckIndex();
}

void TestCodeButtonUI::Skip()
{
    skipCanvas->SetActive(false);
    canvas->SetActive(true);
    // Moves on as well: from index 0 it lands on Tri_5, so Intro is not played. EndAnimationTest
    // only swaps the canvases and leaves the index alone.
    Next();
}

void TestCodeButtonUI::EndAnimationTest()
{
    skipCanvas->SetActive(false);
    canvas->SetActive(true);
}

void TestCodeButtonUI::CheckIndex()
{
    // `index` is a described field and can be set from outside this class, so it is checked before
    // the table is read.
    if (index < 0 || index > kLastStep)
        return;
    const Step& step = kSteps[index];
    // By name, also while the animator is disabled: the state is entered and plays once it is
    // enabled again.
    anim->Play(step.state);
    // Clip numbers run from 0 to 6, so the list needs seven entries; six steps from Tri_8 to
    // Tri_18 share clip 3.
    audioSource->clip = activity::Slot(audioClip, static_cast<size_t>(step.clip));
    audioSource->Play();
    Apply(step.next, nextButton);
    Apply(step.previous, previousButton);
    Apply(step.answer, answerButton);
}

void TestCodeButtonUI::Describe(engine::TypeBuilder<TestCodeButtonUI>& t)
{
    t.Field(VANTREL_MEMBER(TestCodeButtonUI, audioClip))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, audioSource))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, anim))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, nextButton))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, previousButton))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, answerButton))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, canvas))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, skipCanvas))
        .Field(VANTREL_MEMBER(TestCodeButtonUI, index))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, Next))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, Previous))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, Skip))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, EndAnimationTest))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, ResetIndex))
        .Op(VANTREL_MEMBER(TestCodeButtonUI, CheckIndex));
}

VANTREL_CONTENT_COMPONENT(TestCodeButtonUI)

} // namespace vantrel
