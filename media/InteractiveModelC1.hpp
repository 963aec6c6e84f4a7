// An interactive model with a small on-model menu: it plays at once, and the end of its first
// animation moves it to state 1 and shows the menu, whose toggles choose the next animation.
#pragma once

#include "media/InteractiveModelFamily.hpp"
#include "platform/ui/ui.hpp"

namespace vantrel {

struct InteractiveMenuTraits : InteractiveTraits {
    static constexpr PlayStart play = PlayStart::Immediate;
};

// The menu's entries, shared by both menu variants: entry i of `panelUI` belongs to toggle i.
struct InteractiveMenu {
    engine::Ref<engine::GameObject> canvasUI;
    std::vector<engine::Ref<engine::GameObject>> panelUI;
    std::vector<engine::Ref<engine::Toggle>> toggles;

    // Panel i, or an error naming the list when the content gave fewer panels than toggles.
    engine::GameObject& Panel(size_t i) const;
};

class InteractiveModelC1 : public InteractiveModelFamily<InteractiveMenuTraits>, public InteractiveMenu {
public:
    static void Describe(engine::TypeBuilder<InteractiveModelC1>& t);

    void ResetToStandby() override;
    void EndAnimation() override;
    // Bound to every toggle of the menu, each passing its own state number.
    void OnToggleUI(int n);
};

} // namespace vantrel
