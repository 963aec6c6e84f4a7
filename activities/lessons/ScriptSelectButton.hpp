// The shape menu: nine groups, each opening a sub-menu of up to three shapes (25 in all), with a way
// back from a shape to the sub-menu it came from. Showing a shape hides the AR screen's top menu
// canvas and asks the shape viewers for their initial orientation.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/core/registry.hpp"

#include <vector>

namespace vantrel {

class ScriptSelectButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptSelectButton>& t);

    VANTREL_RESET_REQUEST(ScriptSelectButton, CheckResetM1_3, 5);

    engine::Ref<engine::GameObject> PanelShowObj;
    // Slot n - 1 is the sub-menu of group n.
    std::vector<engine::Ref<engine::GameObject>> Choi;
    std::vector<engine::Ref<engine::GameObject>> Shape;
    engine::Ref<engine::GameObject> CloseBTN;
    engine::Ref<engine::GameObject> CanvasChoi;
    engine::Ref<engine::GameObject> CanvasAnim;
    engine::Ref<engine::GameObject> BTNClearlock;
    // Slot n is true while group n's sub-menu is the one last opened; slot 0 is never set.
    std::vector<bool> CheckChoi;

    static constexpr int kGroups = 9;
    static constexpr int kShapes = 25;

    // The shape of group n (1 to 9) and letter k (0 for A, 1 for B, 2 for C).
    static int ShapeIndex(int group, int letter) { return 3 * (group - 1) + letter; }

    void ShowChoi(int group);
    void ShowShape(int group, int letter);
    void CheckBackChoi();
    void close();
    void show();

    void Start() override;
    void Update() override;

private:
    void HideSubMenusAndShapes();
};

} // namespace vantrel
