// An interactive model with a menu that stays in front of the camera showing the content: it plays
// at once, returns to standby (menu shown, taps ignored) at the end of each animation or on a tap,
// and its controls choose the next animation.
#pragma once

#include "media/InteractiveModelC1.hpp"

namespace vantrel {

class InteractiveModelC2 : public InteractiveModelFamily<InteractiveMenuTraits>, public InteractiveMenu {
public:
    static void Describe(engine::TypeBuilder<InteractiveModelC2>& t);

    void Update() override;
    void ResetToStandby() override;
    void EndAnimation() override;
    void ClickedNow() override;
    void Standby();
    void OnToggleUI(int n);

    bool standingBy() const { return isStandby; }

private:
    bool isStandby = false;
};

} // namespace vantrel
