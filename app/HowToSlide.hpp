// The picture pager of a how-to screen: one picture per page with previous and next buttons and a
// page number text ("2/4"). The buttons are hidden at the ends.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <vector>

namespace vantrel {

class HowToSlide : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HowToSlide>& t);

    engine::Ref<engine::Button> next;
    engine::Ref<engine::Button> prev;
    engine::Ref<engine::Text> text_path;
    engine::Ref<engine::Image> image;
    // The page shown, from 0.
    int index = 0;
    std::vector<std::shared_ptr<engine::Asset>> sprites;

    // Shows the first picture; the page text keeps what the scene gave it.
    void Awake() override;

    void Next();
    void Prev();
    // Previous shown except on the first page, next except on the last.
    void CheckButton();

private:
    int count() const { return static_cast<int>(sprites.size()); }
    void ShowPicture();
    void WritePageText();
};

} // namespace vantrel
