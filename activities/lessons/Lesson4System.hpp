// The prism quiz: solids shown one at a time; for each the pupil says whether it is a prism and, for
// a prism, taps the faces the lesson asks for. A result screen gives the score and a success or fail
// panel; ending unlocks the content through the AR screen's hub.
#pragma once

#include "activities/lessons/Lesson4Item.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

#include <vector>

namespace vantrel {

class Lesson4System : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson4System>& t);

    inline static engine::Ref<Lesson4System> instance;

    std::vector<engine::Ref<Lesson4Item>> items;
    engine::Color selectColor{1, 1, 1, 1};
    engine::Color deselectColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::Text> questionNumber;
    engine::Ref<engine::GameObject> canvasSelectPrism;
    engine::Ref<engine::GameObject> canvasConfirm;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> panelSuccess;
    engine::Ref<engine::GameObject> panelFail;
    int index = 0;
    int score = 0;
    bool isPrism = false;

    void Awake() override;
    void OnEnable() override;

    void Prepare();
    void SetModel(int id);
    void SelectPrism();
    void SelectNotPrism();
    void Confirm();
    void Back();
    void Next();
    void Result();
    void Retry();
    void End();

private:
    // The solid in question; an index past the content's solids is the handler's error.
    Lesson4Item& Current();
};
VANTREL_STATIC(Lesson4System, instance)

} // namespace vantrel
