/*
 * Runs the widgets' state changes and lists their members by name in the `Describe` methods. The
 * value setters share one path: fit the given value where there is a range, stop if nothing
 * changed, store it, then raise the event, so a listener already reads the new state from the
 * widget. Pointer events and the queued actions meet in `UiEvents::Dispatch`.
 * `Canvas::PlaceOnScreen` stands apart: it rewrites a root canvas's transform and restores the
 * anchored positions below it.
 */
#include "platform/ui/ui.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void UiEvents::Dispatch(const Input& input)
{
    pointer_.Process(input);
    // The list is emptied before the actions run: an action may queue another, which would
    // otherwise grow the vector during the loop. That one waits for the next dispatch, while
    // actions queued by the pointer's handlers above still run in this call.
    auto actions = std::move(queued_);
    queued_.clear();
    for (auto& action : actions)
        RunGuarded("UI event", action);
}

void Canvas::Describe(TypeBuilder<Canvas>& t)
{
    t.Field(VANTREL_MEMBER(Canvas, renderMode))
        .Field(VANTREL_MEMBER(Canvas, sortingOrder))
        .Field(VANTREL_MEMBER(Canvas, worldCamera));
}

void Canvas::PlaceOnScreen()
{
    Transform& t = transform();
    // A canvas nested in another, at any depth, is not placed by itself and keeps its position and
    // size.
    const GameObject* above = gameObject().parent();
    while (above && !above->GetComponent<Canvas>())
        above = above->parent();
    const bool placed = renderMode != 2 && !above;
    t.SetPlacedOnScreen(placed);
    if (!placed)
        return;
    const ScreenSize screen = Screen::size();
    const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // With a pivot of (0.5, 0.5) on a 1080 x 1920 screen the object stands at (540, 960).
    t.SetLocalPosition({t.pivot.x * size.x, t.pivot.y * size.y, 0});
    t.SetLocalRotation(Quat{});
    t.SetLocalScale({1, 1, 1});
    // Anchors that differ on an axis count as a change even when `sizeDelta` matches. A second
    // call with the same screen size returns here.
    if (!t.isRect || (t.sizeDelta.x == size.x && t.sizeDelta.y == size.y && t.anchorMin.x == t.anchorMax.x &&
                      t.anchorMin.y == t.anchorMax.y))
        return;
    // The rectangle changes: everything under it keeps its anchored position, parents first.
    std::vector<GameObject*> below{&gameObject()};
    // Goes by index because `push_back` may move the vector's storage. The list grows breadth
    // first, so a parent stands before its children.
    for (size_t i = 0; i < below.size(); ++i)
        for (const auto& child : below[i]->children())
            below.push_back(child.get());
    // Read before the root changes, one entry for each object in `below` at the same index.
    std::vector<Vec2> anchored;
    for (GameObject* o : below)
        anchored.push_back(o->transform().anchoredPosition());
    t.anchorMin = t.anchorMax = {0, 0};
    t.sizeDelta = size;
    // Starts at 1: entry 0 is the canvas itself, already placed.
    for (size_t i = 1; i < below.size(); ++i)
        if (below[i]->transform().isRect)
            below[i]->transform().SetAnchoredPosition(anchored[i]);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t)
{
    t.Field(VANTREL_MEMBER(CanvasGroup, alpha))
        .Field(VANTREL_MEMBER(CanvasGroup, interactable))
        .Field(VANTREL_MEMBER(CanvasGroup, blocksRaycasts));
}

void Graphic::Describe(TypeBuilder<Graphic>& t)
{
    t.Field(VANTREL_MEMBER(Graphic, color)).Field(VANTREL_MEMBER(Graphic, raycastTarget));
}

void Text::Describe(TypeBuilder<Text>& t)
{
    t.Base<Graphic>()
        .Field(VANTREL_MEMBER(Text, text))
        .Field(VANTREL_MEMBER(Text, fontSize))
        .Field(VANTREL_MEMBER(Text, alignment))
        .Field(VANTREL_MEMBER(Text, font));
}

void Image::Describe(TypeBuilder<Image>& t)
{
    t.Base<Graphic>()
        .Field(VANTREL_MEMBER(Image, sprite))
        .Field(VANTREL_MEMBER(Image, fillAmount))
        // "type" names the component itself in scene data, so the image type is "imageType" there.
        .Field("imageType", &Image::type)
        .Field(VANTREL_MEMBER(Image, preserveAspect))
        // The shown picture's name, also for a picture made while running, which has no path.
        .Property("spriteName",
                  [](const Image& self) {
                      return self.sprite ? std::optional<std::string>(self.sprite->name) : std::nullopt;
                  })
        .Op(VANTREL_MEMBER(Image, SetNativeSize));
}

void Image::SetNativeSize()
{
    // The cast gives null both for no sprite and for an asset that is not a `Texture2D`; the size
    // then stays as it was.
    if (const auto* picture = dynamic_cast<const Texture2D*>(sprite.get()))
        transform().sizeDelta = {static_cast<float>(picture->width()), static_cast<float>(picture->height())};
}

void RawImage::Describe(TypeBuilder<RawImage>& t)
{
    t.Base<Graphic>()
        .Field(VANTREL_MEMBER(RawImage, texture))
        // The texture's width and height in pixels ((0, 0) without one). A render texture's size is
        // its target's, so asking draws nothing.
        .Property("textureSize", [](const RawImage& self) {
            if (const auto* target = dynamic_cast<const RenderTexture*>(self.texture.get()))
                return Vec2{static_cast<float>(target->targetWidth()), static_cast<float>(target->targetHeight())};
            if (const auto* picture = dynamic_cast<const Texture2D*>(self.texture.get()))
                return Vec2{static_cast<float>(picture->width()), static_cast<float>(picture->height())};
            return Vec2{};
        });
}

void Selectable::Describe(TypeBuilder<Selectable>& t) { t.Field(VANTREL_MEMBER(Selectable, interactable)); }

bool Selectable::IsInteractable() const
{
    if (!interactable || !isActiveAndEnabled())
        return false;
    // Goes from the control's own object up to the root: one enabled group that is not
    // interactable is enough to block, whatever groups nearer to the control say. A disabled group
    // is passed over.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) { t.Base<Selectable>().Field(VANTREL_MEMBER(Button, onClick)); }

bool Button::Press()
{
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Toggle::Describe(TypeBuilder<Toggle>& t)
{
    t.Base<Selectable>()
        .Field(VANTREL_MEMBER(Toggle, isOn))
        .Field(VANTREL_MEMBER(Toggle, graphic))
        .Field(VANTREL_MEMBER(Toggle, onValueChanged));
}

void Toggle::SetIsOn(bool on)
{
    if (isOn == on)
        return;
    isOn = on;
    onValueChanged.Invoke(Value{on});
}

void Slider::Describe(TypeBuilder<Slider>& t)
{
    t.Base<Selectable>()
        .Field(VANTREL_MEMBER(Slider, minValue))
        .Field(VANTREL_MEMBER(Slider, maxValue))
        .Field(VANTREL_MEMBER(Slider, wholeNumbers))
        .Field(VANTREL_MEMBER(Slider, value))
        .Field(VANTREL_MEMBER(Slider, onValueChanged));
}

void Slider::SetValue(float v)
{
    // `std::clamp` needs its lower bound first, so a slider running from 10 down to 0 is clamped
    // between 0 and 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    if (v == value)
        return;
    value = v;
    onValueChanged.Invoke(Value{v});
}

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t)
{
    t.Base<Selectable>()
        .Field(VANTREL_MEMBER(Scrollbar, direction))
        .Field(VANTREL_MEMBER(Scrollbar, value))
        .Field(VANTREL_MEMBER(Scrollbar, size))
        .Field(VANTREL_MEMBER(Scrollbar, numberOfSteps))
        .Field(VANTREL_MEMBER(Scrollbar, onValueChanged));
}

// Both setters go through here, with or without the event, so they leave the value on the track
// and on a step. `value` is also a public field that can be written past this.
float Scrollbar::Fit(float v) const
{
    // NaN is no place on the track; it leaves the value at the start.
    v = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    if (numberOfSteps > 1) {
        // N values have N - 1 gaps: with 5 steps, 0.4 becomes 1.6, rounds to 2 and gives 0.5. With
        // 0 or 1 steps the value stays continuous.
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v)
{
    v = Fit(v);
    if (v == value)
        return;
    value = v;
    onValueChanged.Invoke(Value{v});
}

void Scrollbar::SetValueWithoutNotify(float v) { value = Fit(v); }

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t)
{
    t.Field(VANTREL_MEMBER(EventTrigger, onPointerDown)).Field(VANTREL_MEMBER(EventTrigger, onPointerUp));
}

void InputField::Describe(TypeBuilder<InputField>& t)
{
    t.Base<Selectable>()
        .Field(VANTREL_MEMBER(InputField, text))
        .Field(VANTREL_MEMBER(InputField, characterLimit))
        .Field(VANTREL_MEMBER(InputField, textComponent))
        .Field(VANTREL_MEMBER(InputField, placeholder))
        .Field(VANTREL_MEMBER(InputField, onValueChanged))
        .Field(VANTREL_MEMBER(InputField, onEndEdit));
}

// Cuts a text to at most `limit` characters without splitting a UTF-8 sequence.
static std::string LimitCharacters(const std::string& text, int limit)
{
    if (limit <= 0)
        return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character; the others begin one and are counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Cutting where the next character begins keeps the last one whole: "aéb" (4 bytes)
            // with limit 2 stops at byte 3 and gives "aé".
            if (count == limit)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

void InputField::SetText(const std::string& value)
{
    std::string limited = LimitCharacters(value, characterLimit);
    // Done before the check for a change, so the shown text is put right even when `text` already
    // holds the value.
    if (auto* shown = textComponent.Get())
        shown->text = limited;
    if (limited == text)
        return;
    text = limited;
    onValueChanged.Invoke(Value{text});
}

// Replaces the whole text rather than adding to it. `onEndEdit` is raised even when nothing
// changed, and carries the text after the limit and after what the value listeners did to it.
void InputField::Type(const std::string& typed)
{
    SetText(typed);
    onEndEdit.Invoke(Value{text});
}

void FormulaField::Describe(TypeBuilder<FormulaField>& t)
{
    t.Base<Text>().Op(VANTREL_MEMBER(FormulaField, SetText));
}

void Dropdown::Describe(TypeBuilder<Dropdown>& t)
{
    t.Base<Selectable>()
        .Field(VANTREL_MEMBER(Dropdown, options))
        .Field(VANTREL_MEMBER(Dropdown, value))
        .Field(VANTREL_MEMBER(Dropdown, captionText))
        .Field(VANTREL_MEMBER(Dropdown, onValueChanged));
}

void Dropdown::SetValue(int index)
{
    // An empty list would give `std::clamp` an upper bound of -1. With 3 options, 7 becomes 2 and
    // -4 becomes 0.
    if (options.empty())
        index = 0;
    else
        index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == value)
        return;
    value = index;
    // The caption follows before the event, so listeners find the new choice shown.
    RefreshShownValue();
    onValueChanged.Invoke(Value{index});
}

void Dropdown::RefreshShownValue()
{
    // `value` can lie outside the list, being a public field and 0 for an empty list; the caption
    // then keeps its text.
    if (auto* caption = captionText.Get(); caption && value >= 0 && value < static_cast<int>(options.size()))
        caption->text = options[value].text;
}

std::optional<std::string> ShownText(const GameObject& object)
{
    // The order decides for an object with several of these: the input field's own text wins over
    // a `Text` beside it.
    if (auto* input = object.GetComponent<InputField>())
        return input->text;
    if (auto* text = object.GetComponent<Text>())
        return text->text;
    if (auto* dropdown = object.GetComponent<Dropdown>())
        if (dropdown->value >= 0 && dropdown->value < static_cast<int>(dropdown->options.size()))
            return dropdown->options[dropdown->value].text;
    return std::nullopt;
}

VANTREL_COMPONENT(Canvas)
VANTREL_COMPONENT(CanvasGroup)
VANTREL_COMPONENT(Graphic)
VANTREL_COMPONENT(Text)
VANTREL_COMPONENT(Image)
VANTREL_COMPONENT(RawImage)
VANTREL_COMPONENT(Selectable)
VANTREL_COMPONENT(Button)
VANTREL_COMPONENT(Toggle)
VANTREL_COMPONENT(Slider)
VANTREL_COMPONENT(Scrollbar)
VANTREL_COMPONENT(EventTrigger)
VANTREL_COMPONENT(InputField)
VANTREL_COMPONENT(Dropdown)
VANTREL_COMPONENT(FormulaField)

} // namespace engine
