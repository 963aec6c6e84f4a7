/*
 * Checks one typed answer against a fixed text, shows the matching panel and button, and clears
 * the input. `Reset`, run as an operation or through the polled reset request, hides the result,
 * replays both animations and raises flags for the model and controller scripts.
 */
#include "activities/lessons/ScriptCheckAnswe3D.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/lessons/ScriptController.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

namespace {

// Exact text: no trimming and no number parsing, so " 12", "12.0" and "012" are wrong.
constexpr const char* kAnswer = "12";

} // namespace

void ScriptCheckAnswe3D::Start()
{
    Right->SetActive(false);
    Wrong->SetActive(false);
    btnnewgame->SetActive(false);
    btnresetgame->SetActive(false);
    activity::DropResetRequest(ResetM128);
    // `sound` is the source that plays and `Sound` the clip; the source is taken from this object,
    // replacing whatever the content set.
    sound = GetComponent<engine::AudioSource>();
    ShowTrue->SetActive(false);
}

void ScriptCheckAnswe3D::Update()
{
    activity::PollResetRequest(ResetM128, [this] { Reset(); });
}

// The verdict is kept in `right` because the input is emptied before the buttons are chosen. An
// empty input counts as wrong. A right answer offers `btnnewgame`, a wrong one `btnresetgame`,
// never both.
void ScriptCheckAnswe3D::CheckAnswers()
{
    const bool right = Choi1->text == kAnswer;
    if (right) {
        Right->SetActive(true);
        Wrong->SetActive(false);
        engine::Debug::Log("True");
    } else {
        engine::Debug::Log("False");
        Wrong->SetActive(true);
        Right->SetActive(false);
    }
    ShowTrue->SetActive(true);
    sound->PlayOneShot(Sound);
    Choi1->SetText("");
    btnnewgame->SetActive(right);
    btnresetgame->SetActive(!right);
}

void ScriptCheckAnswe3D::Reset()
{
    anim->SetTrigger("PlayAnim");
    anim2->SetTrigger("PlayAnim");
    ShowTrue->SetActive(false);
    Right->SetActive(false);
    Wrong->SetActive(false);
    ScriptRotateModel::Rotate = true;
    ScriptController::checkre = true;
    // Lowered last, so a polled request is answered once and not again in the next frame.
    activity::DropResetRequest(ResetM128);
}

void ScriptCheckAnswe3D::Describe(engine::TypeBuilder<ScriptCheckAnswe3D>& t)
{
    t.Field(VANTREL_MEMBER(ScriptCheckAnswe3D, Choi1))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, Sound))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, sound))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, anim))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, anim2))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, ShowTrue))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, Right))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, Wrong))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, btnnewgame))
        .Field(VANTREL_MEMBER(ScriptCheckAnswe3D, btnresetgame))
        .Op(VANTREL_MEMBER(ScriptCheckAnswe3D, CheckAnswers))
        .Op(VANTREL_MEMBER(ScriptCheckAnswe3D, Reset));
}

VANTREL_CONTENT_COMPONENT(ScriptCheckAnswe3D)

} // namespace vantrel
