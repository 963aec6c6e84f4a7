// The three-level number fill-in: the pupil picks a level, reads its ten given numbers and types the
// level's answers into six fields (seven on level 3); sending compares every answer as text with the
// level's expected number.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

#include <string>
#include <vector>

namespace vantrel {

class ScriptTheAnswers : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptTheAnswers>& t);

    VANTREL_RESET_REQUEST(ScriptTheAnswers, ResetM126, 8);

    std::vector<float> TheAnswer;
    // The display text of each answer field, slot i for field i + 1: the check reads these.
    std::vector<engine::Ref<engine::Text>> Answer;
    engine::Ref<engine::GameObject> TAndF;
    engine::Ref<engine::GameObject> Right;
    engine::Ref<engine::GameObject> Wrong;
    int Game = 0;
    engine::Ref<engine::GameObject> Answer7;
    std::vector<engine::Ref<engine::Text>> Cost;
    std::vector<engine::Ref<engine::GameObject>> Paneladdcandy;
    std::vector<engine::Ref<engine::GameObject>> ImgQuset;
    std::vector<engine::Ref<engine::InputField>> AnswerText;
    engine::Ref<engine::GameObject> b1;
    engine::Ref<engine::GameObject> b2;
    engine::Ref<engine::GameObject> b3;
    engine::Ref<engine::GameObject> UIall;

    static constexpr int kFields = 7;
    static constexpr int kGiven = 10;

    void B0();
    void B1() { Game = 1; }
    void B2() { Game = 2; }
    void B3() { Game = 3; }
    void SendAnswers();
    void CloseWindow();

    void LvGame();
    void resetM126();

    void Start() override;
    void Update() override;

    // The number of answers of a level (6, or 7 on level 3); 0 for no level.
    static int AnswersOf(int game);
    // The text an expected answer must be typed as: the shortest text that reads back as the same
    // float, with a point as the decimal separator.
    static std::string ExpectedText(float expected);

private:
    void EmptyFields(int count);
};

} // namespace vantrel
