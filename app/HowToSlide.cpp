/*
 * Keeps `index` within the sprite list and redraws the picture, page text and buttons from it.
 * Next and Prev move the index first and refresh afterwards, since the refresh methods read only
 * `index` and the list size.
 */
#include "app/HowToSlide.hpp"

namespace vantrel {

void HowToSlide::Describe(engine::TypeBuilder<HowToSlide>& t)
{
    t.Field(VANTREL_MEMBER(HowToSlide, next))
        .Field(VANTREL_MEMBER(HowToSlide, prev))
        .Field(VANTREL_MEMBER(HowToSlide, text_path))
        .Field(VANTREL_MEMBER(HowToSlide, image))
        .Field(VANTREL_MEMBER(HowToSlide, index))
        .Field(VANTREL_MEMBER(HowToSlide, sprites))
        .Op(VANTREL_MEMBER(HowToSlide, Next))
        .Op(VANTREL_MEMBER(HowToSlide, Prev))
        .Op(VANTREL_MEMBER(HowToSlide, CheckButton));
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
    // With 4 pictures this hides next at index 3, as 3 + 1 == 4.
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
    // `index` is also a bound field, so it is tested here; out of range, or with no sprites, the
    // image keeps its picture.
    if (index >= 0 && index < count())
        image->sprite = sprites[static_cast<size_t>(index)];
}

// The index counts from 0 and the text from 1: index 1 of 4 reads "2/4".
void HowToSlide::WritePageText() { text_path->text = std::to_string(index + 1) + "/" + std::to_string(count()); }

VANTREL_COMPONENT(HowToSlide)

} // namespace vantrel
