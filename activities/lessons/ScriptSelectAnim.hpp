// The animation menu: six choices, each showing one model on a panel with a close button while the
// AR screen's top menu canvas is hidden. Showing a choice and closing the menu ask the viewers for
// their initial orientation.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"

#include <vector>

namespace vantrel {

class ScriptSelectAnim : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptSelectAnim>& t);

    VANTREL_RESET_REQUEST(ScriptSelectAnim, ResetAnmin_5, 7);

    engine::Ref<engine::GameObject> PanelShowObj;
    // Slots 0 to 5 are choices 1 to 6; closing hides slots 0 to 8.
    std::vector<engine::Ref<engine::GameObject>> Choi;
    engine::Ref<engine::GameObject> CloseBTN;
    engine::Ref<engine::GameObject> CanvasChoi;
    engine::Ref<engine::GameObject> BtnClearLock;

    static constexpr int kChoices = 6;
    static constexpr int kChoiceSlots = 9;

    void ShowChoi(int choice);
    void close();
    void show();

    void Start() override;
    void Update() override;
};

} // namespace vantrel
