/*
 * Runs the exercise from one number, Game: 0 shows the level buttons and 1 to 3 show that level.
 * The level operations only set it; Update calls LvGame every frame, which sets up the screen from
 * it and loads the level's expected values into TheAnswer. SendAnswers compares the display texts
 * in Answer with TheAnswer and empties the input fields in AnswerText. A right result, B0 and a
 * reset put Game back to 0.
 */
#include "activities/lessons/ScriptTheAnswers.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/Verdict.hpp"
#include "platform/core/numbered.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

using activity::SetShown;
using activity::Slot;

namespace {

// One level's data: the strings shown to the pupil and the numbers expected back. The length of
// answers decides how many fields are compared, while given must list all kGiven entries, since
// omitted ones would be null pointers.
struct Level {
    const char* given[ScriptTheAnswers::kGiven];
    std::vector<float> answers;
};

const Level kLevels[3] = {
    {{"-26.5", "38", "7", "27", "19", "7", "-8.5", "28", "36", "30"}, {9, -3, -39.5f, 7, 15, -6}},
    {{"40", "21", "22", "4", "-13", "33", "81", "-4", "-8", "-10"}, {-12, 35, -7, 6, 5, -8}},
    {{"24", "34", "32", "20.5", "41", "15", "28", "26.5", "52", "-25.5"}, {17, -10, 10.5f, 9, -1, -4.5f, 3}},
};

// The seventh field is scaled to width zero on the levels that have six answers.
constexpr float kFieldScale = 8.251453f;

// Guards the kLevels[game - 1] lookups: game 0 would index -1, and game 4 would index one past the
// last level.
bool IsLevel(int game) { return game >= 1 && game <= 3; }

} // namespace

int ScriptTheAnswers::AnswersOf(int game) { return IsLevel(game) ? static_cast<int>(kLevels[game - 1].answers.size()) : 0; }

std::string ScriptTheAnswers::ExpectedText(float expected)
{
    // The English and Thai number formats both write a point; the shortest text that reads back
    // as the same float is what the device writes for these numbers.
    return engine::FloatText(expected);
}

void ScriptTheAnswers::Start()
{
    Right->SetActive(false);
    Wrong->SetActive(false);
    // A request raised before this start is discarded, so the first Update does not run a reset
    // for it.
    activity::DropResetRequest(ResetM126);
    TAndF->SetActive(false);
    // Object names count from 1 and slots from 0: slot 0 takes Paneladdcandy1 and ImageQuests1.
    for (size_t level = 0; level < 3; ++level) {
        const std::string number = std::to_string(level + 1);
        Slot(Paneladdcandy, level) = engine::GameObject::Find("Paneladdcandy" + number);
        Slot(ImgQuset, level) = engine::GameObject::Find("ImageQuests" + number);
    }
    engine::FindNumbered(AnswerText, "Answer", 1, kFields, engine::NumberedSlots::FromZero);
}

// Runs every frame, so while a level is open, changes made elsewhere to its given texts or to its
// expected values are overwritten at the next Update.
void ScriptTheAnswers::LvGame()
{
    if (Game == 0) {
        b1->SetActive(true);
        b2->SetActive(true);
        b3->SetActive(true);
        for (size_t level = 0; level < 3; ++level)
            SetShown(Paneladdcandy, level, false);
        UIall->SetActive(false);
        return;
    }
    // A value outside 0 to 3 leaves the screen as it was.
    if (!IsLevel(Game))
        return;
    const size_t shown = static_cast<size_t>(Game - 1);
    for (size_t level = 0; level < 3; ++level)
        SetShown(Paneladdcandy, level, level == shown);
    for (size_t level = 0; level < 3; ++level)
        SetShown(ImgQuset, level, level == shown);
    Answer7->transform().SetLocalScale(Game == 3 ? engine::Vec3{kFieldScale, kFieldScale, kFieldScale}
                                                 : engine::Vec3{0, kFieldScale, kFieldScale});
    const Level& level = kLevels[shown];
    // Levels 1 and 2 leave slot 6 as it was: it is not compared there.
    for (size_t i = 0; i < level.answers.size(); ++i)
        Slot(TheAnswer, i) = level.answers[i];
    for (size_t i = 0; i < kGiven; ++i)
        Slot(Cost, i)->text = level.given[i];
    b1->SetActive(false);
    b2->SetActive(false);
    b3->SetActive(false);
    UIall->SetActive(true);
}

void ScriptTheAnswers::Update()
{
    LvGame();
    // An empty first field shows 0, and is compared as "0".
    if (Slot(Answer, 0)->text.empty())
        Answer[0]->text = "0";
    activity::PollResetRequest(ResetM126, [this] { resetM126(); });
}

void ScriptTheAnswers::EmptyFields(int count)
{
    for (int field = 0; field < count; ++field)
        Slot(AnswerText, static_cast<size_t>(field))->SetText("");
}

// Leaves the screen to LvGame, which brings the level buttons back at the next Update.
void ScriptTheAnswers::B0()
{
    Game = 0;
    EmptyFields(kFields);
}

void ScriptTheAnswers::SendAnswers()
{
    // Taken before Game is set to 0 below; asked after that, AnswersOf would return 0 and no field
    // would be emptied. With no level open there is nothing to compare, and the call ends without
    // a verdict.
    const int count = AnswersOf(Game);
    if (count == 0)
        return;
    // Text against text: 9.0, +9, 09 or " 9" are not the expected 9.
    bool right = true;
    // On level 1 the third field must read exactly -39.5. After the first mismatch the remaining
    // fields are not read.
    for (int i = 0; i < count; ++i)
        right = right && Slot(Answer, static_cast<size_t>(i))->text == ExpectedText(Slot(TheAnswer, static_cast<size_t>(i)));
    if (right) {
        Game = 0;
        TAndF->SetActive(true);
        engine::Debug::Log("True");
        activity::ShowVerdict({Right, Wrong, activity::PanelOrder::SuccessFirst}, true);
        EmptyFields(count);
    } else {
        // Game is kept here, so the same level stays open for another try with empty fields.
        EmptyFields(count);
        TAndF->SetActive(true);
        engine::Debug::Log("false");
        activity::ShowVerdict({Right, Wrong, activity::PanelOrder::SuccessFirst}, false);
    }
}

void ScriptTheAnswers::CloseWindow() { TAndF->SetActive(false); }

// Update calls this after LvGame, so the level view itself closes on the next frame. That next
// Update also turns the cleared first display text back into 0.
void ScriptTheAnswers::resetM126()
{
    Right->SetActive(false);
    Wrong->SetActive(false);
    TAndF->SetActive(false);
    Game = 0;
    EmptyFields(kFields);
    // The display texts of the first six fields only, as the reset always did.
    for (size_t field = 0; field < 6; ++field)
        Slot(Answer, field)->text.clear();
    activity::DropResetRequest(ResetM126);
}

void ScriptTheAnswers::Describe(engine::TypeBuilder<ScriptTheAnswers>& t)
{
    t.Field(VANTREL_MEMBER(ScriptTheAnswers, TheAnswer))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Answer))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, TAndF))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Right))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Wrong))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Game))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Answer7))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Cost))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, Paneladdcandy))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, ImgQuset))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, AnswerText))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, b1))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, b2))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, b3))
        .Field(VANTREL_MEMBER(ScriptTheAnswers, UIall))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, B0))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, B1))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, B2))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, B3))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, SendAnswers))
        .Op(VANTREL_MEMBER(ScriptTheAnswers, CloseWindow));
}

VANTREL_CONTENT_COMPONENT(ScriptTheAnswers)

} // namespace vantrel
