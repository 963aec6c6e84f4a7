// The die game: a throw pushes a die up with a random turn; when it comes to rest the face on top is
// counted, and once every face has come up the table of counts opens after each settled throw.
#pragma once

#include "activities/lessons/CheckFace.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/ui.hpp"

#include <vector>

namespace vantrel {

class Lesson2_3_Dice : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_3_Dice>& t);

    inline static engine::Ref<Lesson2_3_Dice> instance;

    // Where a throw starts, in the die's parent's space.
    static constexpr engine::Vec3 kStartPosition{0, 0.028f, 0};

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> table;
    engine::Ref<engine::Rigidbody> dice;
    engine::Ref<CheckFace> checker;
    float F = 0;
    float Tx = 0;
    float Ty = 0;
    float Tz = 0;
    std::vector<engine::Ref<engine::Text>> resultText;
    std::vector<int> resultValue;
    engine::Ref<engine::Text> resultSumText;
    int resultSumValue = 0;
    bool isResetPosBeforeShake = false;
    bool isShacking = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Prepare();
    void ShakeDice();
    bool CheckResult();
    void GotoTable();
    void SetTable();
    void DeleteData();

private:
    engine::Routine WaitFrame();
};
VANTREL_STATIC(Lesson2_3_Dice, instance)

} // namespace vantrel
