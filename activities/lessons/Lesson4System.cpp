/*
 * Runs the prism quiz as a walk through items, with index as the solid shown, score as the right
 * answers so far and isPrism as the pupil's choice for that solid. Saying no goes straight to
 * Next; saying yes opens the faces to taps and waits for Confirm, or for Back to undo the choice.
 * Next scores the solid and then either shows the following one or ends with the verdict and
 * Result. Awake must set instance before Prepare runs, because resetting the solids paints faces
 * with this object's colours.
 */
#include "activities/lessons/Lesson4System.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/Verdict.hpp"
#include "platform/core/text.hpp"

#include <string>

namespace vantrel {

void Lesson4System::Awake() { instance = this; }

void Lesson4System::OnEnable() { Prepare(); }

void Lesson4System::Prepare()
{
    isPrism = false;
    index = 0;
    score = 0;
    for (auto& item : items) {
        item->ResetItem();
        item->SetActiveSurface(false);
    }
    canvasMain->SetActive(false);
    canvasSelectPrism->SetActive(true);
    canvasConfirm->SetActive(false);
    canvasResult->SetActive(false);
    SetModel(index);
}

// Shows the solid at this id and hides the rest; an id outside the list hides them all. The number
// shown is one higher than the id, so solid 0 reads as 1.
void Lesson4System::SetModel(int id)
{
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->gameObject().SetActive(static_cast<int>(i) == id);
    questionNumber->text = std::to_string(id + 1);
}

void Lesson4System::SelectPrism()
{
    isPrism = true;
    Current().isActive = true;
    canvasConfirm->SetActive(true);
    canvasSelectPrism->SetActive(false);
}

void Lesson4System::SelectNotPrism()
{
    isPrism = false;
    Next();
}

void Lesson4System::Confirm() { Next(); }

// Clears the taps and closes the faces but leaves index and score alone, so the same solid is
// asked again.
void Lesson4System::Back()
{
    isPrism = false;
    Current().ResetItem();
    canvasConfirm->SetActive(false);
    canvasSelectPrism->SetActive(true);
}

void Lesson4System::Next()
{
    // The solid is judged before isPrism is cleared and index moves on, since both feed the check.
    const bool right = Current().CheckAnswer(isPrism);
    if (right)
        ++score;
    engine::Debug::Log("No. " + std::to_string(index) + (right ? " ==> Correct." : " ==> Wrong."));
    isPrism = false;
    const int count = static_cast<int>(items.size());
    // With six solids, index 0 to 4 moves on to the next one, and index 5 falls through to the
    // verdict.
    if (index < count - 1) {
        canvasSelectPrism->SetActive(true);
        canvasConfirm->SetActive(false);
        ++index;
        SetModel(index);
        return;
    }
    // Success asks for every solid right, while the score line is always out of six.
    const bool allRight = score >= count;
    activity::ShowVerdict({panelSuccess, panelFail, activity::PanelOrder::FailFirst}, allRight);
    Result();
}

void Lesson4System::Result()
{
    canvasSelectPrism->SetActive(false);
    canvasConfirm->SetActive(false);
    canvasResult->SetActive(true);
    scoreText->text = std::to_string(score) + "/6 คะแนน";
}

void Lesson4System::Retry() { Prepare(); }

void Lesson4System::End() { activity::EndActivity(canvasMain, canvasResult, activity::ResultCanvas::Keep); }

Lesson4Item& Lesson4System::Current()
{
    // The list's own indexing does not check its range, so it is done here; with no solids even
    // index 0 throws.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        throw std::out_of_range("solid " + std::to_string(index) + " of " + std::to_string(items.size()));
    return *items[static_cast<size_t>(index)];
}

void Lesson4System::Describe(engine::TypeBuilder<Lesson4System>& t)
{
    t.Field(VANTREL_MEMBER(Lesson4System, items))
        .Field(VANTREL_MEMBER(Lesson4System, selectColor))
        .Field(VANTREL_MEMBER(Lesson4System, deselectColor))
        .Field(VANTREL_MEMBER(Lesson4System, canvasMain))
        .Field(VANTREL_MEMBER(Lesson4System, questionNumber))
        .Field(VANTREL_MEMBER(Lesson4System, canvasSelectPrism))
        .Field(VANTREL_MEMBER(Lesson4System, canvasConfirm))
        .Field(VANTREL_MEMBER(Lesson4System, canvasResult))
        .Field(VANTREL_MEMBER(Lesson4System, scoreText))
        .Field(VANTREL_MEMBER(Lesson4System, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson4System, panelFail))
        .Field(VANTREL_MEMBER(Lesson4System, index))
        .Field(VANTREL_MEMBER(Lesson4System, score))
        .Field(VANTREL_MEMBER(Lesson4System, isPrism))
        .Op(VANTREL_MEMBER(Lesson4System, Prepare))
        .Op(VANTREL_MEMBER(Lesson4System, SetModel))
        .Op(VANTREL_MEMBER(Lesson4System, SelectPrism))
        .Op(VANTREL_MEMBER(Lesson4System, SelectNotPrism))
        .Op(VANTREL_MEMBER(Lesson4System, Confirm))
        .Op(VANTREL_MEMBER(Lesson4System, Back))
        .Op(VANTREL_MEMBER(Lesson4System, Next))
        .Op(VANTREL_MEMBER(Lesson4System, Result))
        .Op(VANTREL_MEMBER(Lesson4System, Retry))
        .Op(VANTREL_MEMBER(Lesson4System, End));
}

VANTREL_CONTENT_COMPONENT(Lesson4System)

} // namespace vantrel
