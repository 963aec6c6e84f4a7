// The body-mass index game: the pupil types a weight and a height, sees the index with one decimal,
// and collects the indices into a stem-and-leaf table (stem the whole part, leaf the tenths digit).
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// One row of the stem-and-leaf table. Copies of a row share one leaf list.
struct BMI_Table {
    int ton = 0;
    std::shared_ptr<std::vector<int>> bi = std::make_shared<std::vector<int>>();

    static void Describe(engine::RecordBuilder<BMI_Table>& t);
};

class Lesson2_2_BMI : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_2_BMI>& t);

    inline static engine::Ref<Lesson2_2_BMI> instance;

    engine::Ref<engine::InputField> weight;
    engine::Ref<engine::InputField> tall;
    engine::Ref<engine::Text> resultBMI;
    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> table;
    engine::Ref<engine::GameObject> canvasInput;
    engine::Ref<engine::GameObject> canvasBMI;
    // The number cell (with a text) and the leaf row that the table copies: templates of the
    // content's bundle (`{"template": "Cell"}`), or objects the content keeps hidden.
    engine::Ref<engine::GameObject> numberCell;
    engine::Ref<engine::GameObject> leafRow;
    std::vector<BMI_Table> BMIs;
    engine::Ref<engine::Transform> posTon;
    engine::Ref<engine::Transform> posBi;
    std::vector<engine::Ref<engine::GameObject>> delList;
    bool haveBMI = false;

    void Awake() override;
    void OnEnable() override;

    void Prepare();
    void ProcessBMI();
    void Add_BMI(const std::string& num);
    int GetIndex(int n, const std::vector<BMI_Table>& list);
    void GotoTable();
    void SetTable();
    void DeleteData();
};
VANTREL_STATIC(Lesson2_2_BMI, instance)

} // namespace vantrel
