#include "app/HowToSlide.hpp"

namespace vantrel {

void HowToSlide::Describe(engine::TypeBuilder<HowToSlide>& t)
{
    t.Field("next", &HowToSlide::next)
        .Field("prev", &HowToSlide::prev)
        .Field("text_path", &HowToSlide::text_path)
        .Field("image", &HowToSlide::image)
        .Field("index", &HowToSlide::index)
        .Field("sprites", &HowToSlide::sprites)
        .Op("Next", &HowToSlide::Next)
        .Op("Prev", &HowToSlide::Prev)
        .Op("CheckButton", &HowToSlide::CheckButton);
}

void HowToSlide::Awake()
{
    index = 0;
    CheckButton();
    ShowPicture();
}

void HowToSlide::CheckButton()
{
    prev->gameObject().SetActive(index != 0);
    next->gameObject().SetActive(index + 1 != count());
}

// NOTE: a pager without pictures has no page to move to or show; its buttons do nothing.
void HowToSlide::Next()
{
    if (sprites.empty())
        return;
    if (index < count() - 1) {
        ++index;
        WritePageText();
    }
    CheckButton();
    ShowPicture();
}

void HowToSlide::Prev()
{
    if (sprites.empty())
        return;
    if (index > 0)
        --index;
    CheckButton();
    ShowPicture();
    WritePageText();
}

void HowToSlide::ShowPicture()
{
    if (index >= 0 && index < count())
        image->sprite = sprites[static_cast<size_t>(index)];
}

void HowToSlide::WritePageText() { text_path->text = std::to_string(index + 1) + "/" + std::to_string(count()); }

VANTREL_COMPONENT(HowToSlide)

} // namespace vantrel
