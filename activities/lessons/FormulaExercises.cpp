/*
 * Runs two exercises in which formula fields are filled from a keypad and judged as a whole.
 * SetTextfield stores the field in textfieldFocus and lights it; Key, ClearText and Enter then
 * work on that field, so one must have been chosen first. Confirm compares all the fields with an
 * answer set and hands the outcome to ShowVerdict, which brings up the result screen. Retry
 * returns through Prepare with the text kept, while a new start empties the fields. The nine-field
 * exercise also spreads each edit over its linked fields.
 */
#include "activities/lessons/FormulaExercises.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/Verdict.hpp"
#include "platform/core/statics.hpp"
#include "platform/render/renderer.hpp"

namespace vantrel {

using activity::Slot;

namespace formula {

// Answers beyond the last field are ignored: three fields against five answers compare only the
// first three. With no fields at all the result is true.
bool Matches(const std::vector<engine::Ref<engine::FormulaField>>& fields, const std::vector<std::string>& answers)
{
    if (answers.size() < fields.size())
        return false;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->text != answers[i])
            return false;
    return true;
}

namespace {

void PaintRenderer(engine::GameObject& object, const engine::Color& color)
{
    engine::Ref<engine::Renderer> renderer = object.GetComponent<engine::Renderer>();
    renderer->material()->color = color;
}

// The highlight of the five-field exercise sits on the field's parent: its image when it has one,
// else its renderer's material.
void PaintParent(const engine::Ref<engine::FormulaField>& field, const engine::Color& color)
{
    engine::Ref<engine::GameObject> parent = field->gameObject().parent();
    if (auto* image = parent->GetComponent<engine::Image>())
        image->color = color;
    else
        PaintRenderer(*parent, color);
}

// The nine-field exercise paints the renderer of the field's grandparent.
void PaintGrandparent(const engine::Ref<engine::FormulaField>& field, const engine::Color& color)
{
    engine::Ref<engine::GameObject> parent = field->gameObject().parent();
    engine::Ref<engine::GameObject> grandparent = parent->parent();
    PaintRenderer(*grandparent, color);
}

} // namespace

} // namespace formula

// ---- Both exercises ----------------------------------------------------------------------------

void FormulaExercise::ShowVerdict(bool success)
{
    activity::ShowVerdict({panelSuccess, panelFail, activity::PanelOrder::ShownFirst}, success);
    Result();
}

// Chooses no panel, and writes the same score text after a success and after a failure;
// ShowVerdict settles the panel beforehand.
void FormulaExercise::Result()
{
    canvasConfirm->SetActive(false);
    canvasResult->SetActive(true);
    scoreText->text = score;
}

// ---- The five-field exercise -------------------------------------------------------------------

void Lesson5System::Start() { canvasResult->SetActive(false); }

// Starts the narration with the fields hidden; EndAnimation later calls Prepare(false), which
// shows them and the confirm canvas.
void Lesson5System::OnEnable()
{
    // The fields appear only when the intro animation ends.
    canvasMain->SetActive(false);
    canvasTextfield->SetActive(false);
    _audio->Play();
}

void Lesson5System::OnDisable()
{
    canvasMain->SetActive(true);
    _audio->Stop();
}

// A retry keeps what the pupil wrote, so that a single wrong field can be corrected; otherwise
// each field starts empty. canvasMain is not touched here, as OnEnable has already hidden it.
void Lesson5System::Prepare(bool isRetry)
{
    if (!isRetry)
        for (const auto& field : mathFields)
            field->SetText("");
    canvasTextfield->SetActive(true);
    canvasConfirm->SetActive(true);
    canvasResult->SetActive(false);
}

// Repaints all the fields in one pass, so the previously chosen one loses its highlight without
// having to be remembered.
void Lesson5System::SetTextfield(engine::FormulaField* field)
{
    keyboard->SetActive(true);
    textfieldFocus = field;
    for (const auto& f : mathFields)
        formula::PaintParent(f, f.Get() == field ? formula::kChosen : formula::kPlain);
}

void Lesson5System::Key(const std::string& t) { textfieldFocus->SetText(textfieldFocus->text + t); }

void Lesson5System::ClearText() { textfieldFocus->SetText(""); }

// Commits nothing, since Key has already written into the field. textfieldFocus is kept and still
// names this field afterwards.
void Lesson5System::Enter()
{
    keyboard->SetActive(false);
    formula::PaintParent(textfieldFocus, formula::kPlain);
}

void Lesson5System::Confirm() { ShowVerdict(formula::Matches(mathFields, answerSet1)); }

// OnEnable leaves canvasResult alone, so a result screen kept up here would still be showing
// during the next intro, until Prepare hides it.
void Lesson5System::End()
{
    activity::EndActivity(canvasMain, canvasResult, activity::ResultCanvas::Hide);
}

// The fields inherited from FormulaExercise are listed here and again in Lesson10System's
// Describe, so a new shared field needs an entry in both.
void Lesson5System::Describe(engine::TypeBuilder<Lesson5System>& t)
{
    t.Field(VANTREL_MEMBER(Lesson5System, _audio))
        .Field(VANTREL_MEMBER(Lesson5System, mathFields))
        .Field(VANTREL_MEMBER(Lesson5System, keyboard))
        .Field(VANTREL_MEMBER(Lesson5System, answerSet1))
        .Field(VANTREL_MEMBER(Lesson5System, canvasMain))
        .Field(VANTREL_MEMBER(Lesson5System, canvasConfirm))
        .Field(VANTREL_MEMBER(Lesson5System, canvasTextfield))
        .Field(VANTREL_MEMBER(Lesson5System, canvasResult))
        .Field(VANTREL_MEMBER(Lesson5System, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson5System, panelFail))
        .Field(VANTREL_MEMBER(Lesson5System, scoreText))
        .Field(VANTREL_MEMBER(Lesson5System, score))
        .Field(VANTREL_MEMBER(Lesson5System, textfieldFocus))
        .Op(VANTREL_MEMBER(Lesson5System, SetTextfield))
        .Op(VANTREL_MEMBER(Lesson5System, Key))
        .Op(VANTREL_MEMBER(Lesson5System, ClearText))
        .Op(VANTREL_MEMBER(Lesson5System, Enter))
        .Op(VANTREL_MEMBER(Lesson5System, Confirm))
        .Op(VANTREL_MEMBER(Lesson5System, Retry))
        .Op(VANTREL_MEMBER(Lesson5System, End))
        .Op(VANTREL_MEMBER(Lesson5System, EndAnimation))
        .Op(VANTREL_MEMBER(Lesson5System, Prepare))
        .Op(VANTREL_MEMBER(Lesson5System, Result));
}

// ---- The nine-field exercise -------------------------------------------------------------------

bool Lesson10System::IsLinked(size_t field)
{
    for (size_t linked : kLinked)
        if (field == linked)
            return true;
    return false;
}

std::optional<size_t> Lesson10System::FocusIndex() const
{
    for (size_t i = 0; i < mathFields.size(); ++i)
        if (mathFields[i] == textfieldFocus)
            return i;
    return std::nullopt;
}

void Lesson10System::Prepare(bool isRetry)
{
    if (!isRetry)
        for (const auto& field : mathFields)
            field->SetText("");
    canvasMain->SetActive(false);
    canvasConfirm->SetActive(true);
    canvasResult->SetActive(false);
}

void Lesson10System::SetTextfield(engine::FormulaField* field)
{
    keyboard->SetActive(true);
    textfieldFocus = field;
    // FocusIndex reads textfieldFocus, so the focus has to be stored first. Choosing field 5
    // lights 0, 5 and 7; choosing 3 lights 3 alone; a field outside the list lights none.
    std::optional<size_t> chosen = FocusIndex();
    const bool group = chosen && IsLinked(*chosen);
    for (size_t i = 0; i < mathFields.size(); ++i) {
        const bool lit = group ? IsLinked(i) : (chosen && i == *chosen);
        formula::PaintGrandparent(mathFields[i], lit ? formula::kChosen : formula::kPlain);
    }
}

void Lesson10System::Key(const std::string& t)
{
    textfieldFocus->SetText(textfieldFocus->text + t);
    if (std::optional<size_t> chosen = FocusIndex(); chosen && IsLinked(*chosen)) {
        // The key is appended once, to the focused field, and the whole text then goes to the
        // group: field 5 holding "a" and key "b" give "ab" in 0, 5 and 7. A copy is taken because
        // the loop also writes to the focused field, whose text is the source.
        const std::string whole = textfieldFocus->text;
        for (size_t linked : kLinked)
            Slot(mathFields, linked)->SetText(whole);
    }
}

void Lesson10System::ClearText()
{
    textfieldFocus->SetText("");
    // The whole group is emptied with the chosen field, or the linked fields would stop carrying
    // the same text.
    if (std::optional<size_t> chosen = FocusIndex(); chosen && IsLinked(*chosen))
        for (size_t linked : kLinked)
            Slot(mathFields, linked)->SetText("");
}

void Lesson10System::Enter()
{
    keyboard->SetActive(false);
    // Mirrors SetTextfield: a linked choice lit three fields, so all three go back to plain;
    // painting only the focused one would leave two lit.
    if (std::optional<size_t> chosen = FocusIndex(); chosen && IsLinked(*chosen)) {
        for (size_t linked : kLinked)
            formula::PaintGrandparent(Slot(mathFields, linked), formula::kPlain);
    } else {
        formula::PaintGrandparent(textfieldFocus, formula::kPlain);
    }
}

// An answerSet2 left empty matches nothing as long as there are fields, because Matches rejects a
// set shorter than the fields.
void Lesson10System::Confirm()
{
    // Each set is taken whole: a mix of the two fails.
    ShowVerdict(formula::Matches(mathFields, answerSet1) || formula::Matches(mathFields, answerSet2));
}

void Lesson10System::End()
{
    // The result canvas stays up; the next enabling hides it.
    activity::EndActivity(canvasMain, canvasResult, activity::ResultCanvas::Keep);
}

void Lesson10System::Describe(engine::TypeBuilder<Lesson10System>& t)
{
    t.Field(VANTREL_MEMBER(Lesson10System, mathFields))
        .Field(VANTREL_MEMBER(Lesson10System, keyboard))
        .Field(VANTREL_MEMBER(Lesson10System, answerSet1))
        .Field(VANTREL_MEMBER(Lesson10System, answerSet2))
        .Field(VANTREL_MEMBER(Lesson10System, canvasMain))
        .Field(VANTREL_MEMBER(Lesson10System, canvasConfirm))
        .Field(VANTREL_MEMBER(Lesson10System, canvasResult))
        .Field(VANTREL_MEMBER(Lesson10System, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson10System, panelFail))
        .Field(VANTREL_MEMBER(Lesson10System, scoreText))
        .Field(VANTREL_MEMBER(Lesson10System, score))
        .Field(VANTREL_MEMBER(Lesson10System, textfieldFocus))
        .Op(VANTREL_MEMBER(Lesson10System, SetTextfield))
        .Op(VANTREL_MEMBER(Lesson10System, Key))
        .Op(VANTREL_MEMBER(Lesson10System, ClearText))
        .Op(VANTREL_MEMBER(Lesson10System, Enter))
        .Op(VANTREL_MEMBER(Lesson10System, Confirm))
        .Op(VANTREL_MEMBER(Lesson10System, Retry))
        .Op(VANTREL_MEMBER(Lesson10System, End))
        .Op(VANTREL_MEMBER(Lesson10System, Prepare))
        .Op(VANTREL_MEMBER(Lesson10System, Result));
}

VANTREL_CONTENT_COMPONENT(Lesson5System)
VANTREL_CONTENT_COMPONENT(Lesson10System)

} // namespace vantrel
