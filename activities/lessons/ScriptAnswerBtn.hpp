// The views-of-cubes quiz: the pupil picks one of four solids and enters its front, side and top
// views on a 4x4 grid of tap cells, each tap adding one to a cell; a score panel follows the top view.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <array>
#include <vector>

namespace vantrel {

class ScriptAnswerBtn : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptAnswerBtn>& t);

    VANTREL_RESET_REQUEST(ScriptAnswerBtn, resetAnswer_4, 6);

    // Per-cell arrays are indexed by cell number 1 to 16; slot 0 is no cell of its own.
    std::vector<int> textint;
    std::vector<engine::Ref<engine::Text>> Texts;
    int Quest = 0;
    std::vector<engine::Ref<engine::GameObject>> QuestBox;
    std::vector<engine::Ref<engine::GameObject>> Btn;
    std::vector<engine::Ref<engine::Image>> BtnImg;
    int PointStudent = 0;
    engine::Ref<engine::GameObject> CanvasPoint;
    engine::Ref<engine::Text> Point;
    engine::Ref<engine::GameObject> SelectChoi;
    int AnswerPoint = 0;
    engine::Ref<engine::Text> Side;
    std::vector<engine::Ref<engine::Button>> BtnScript;
    std::vector<engine::Ref<engine::GameObject>> BoxChoiA;
    std::vector<engine::Ref<engine::GameObject>> BoxChoiB;
    engine::Ref<engine::GameObject> SelectBox;
    engine::Ref<engine::GameObject> BtnClearlock;
    engine::Ref<engine::GameObject> Right;
    engine::Ref<engine::GameObject> Wrong;

    static constexpr int kCells = 16;
    static const engine::Color kCleared;
    static const engine::Color kTapped;

    void SelectChoi1() { OpenPair(0); }
    void SelectChoi2() { OpenPair(1); }
    void ChoiA1() { StartQuestion(1); }
    void ChoiB1() { StartQuestion(2); }
    void ChoiA2() { StartQuestion(3); }
    void ChoiB2() { StartQuestion(4); }
    void plusbtn(int cell);
    void SendBtn();
    void ClosePoint();

    void GetName();
    void resetBtn();
    void UpdateBtn();
    void resetAnswer();

    void Start() override;
    void Update() override;

    // The cells open in a question's view (cell numbers 1 to 16).
    static bool IsOpen(int quest, int view, int cell);
    // The expected counts of cells 1 to 16 of a question's view.
    static const std::array<int, kCells>& Expected(int quest, int view);

private:
    void OpenPair(size_t pair);
    void StartQuestion(int quest);
};

} // namespace vantrel
