// The random numbers game: the pupil picks how many numbers with a slider and a range with two
// inputs, and that many random whole numbers from the range are listed in drawing order.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <vector>

namespace vantrel {

class Lesson2_4_Random : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_4_Random>& t);

    inline static engine::Ref<Lesson2_4_Random> instance;

    engine::Ref<engine::Slider> length;
    engine::Ref<engine::InputField> min;
    engine::Ref<engine::InputField> max;
    engine::Ref<engine::Text> lengthText;
    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> table;
    engine::Ref<engine::GameObject> canvasInput;
    // The number cell (with a text) that the table copies: a template of the content's bundle, or an
    // object the content keeps hidden.
    engine::Ref<engine::GameObject> numberCell;
    std::vector<int> RandomNumber;
    engine::Ref<engine::Transform> posTon;
    std::vector<engine::Ref<engine::GameObject>> delList;

    void Awake() override;
    void OnEnable() override;

    void Prepare();
    void SetLengthText();
    void ProcessRandom();
    void GotoTable();
    void SetTable();
    void DeleteData();
};
VANTREL_STATIC(Lesson2_4_Random, instance)

} // namespace vantrel
