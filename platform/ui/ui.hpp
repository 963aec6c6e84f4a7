// UI widgets and the UI event system.
//
// Widgets are components on objects with rectangle data. Controls raise their event lists when a
// pointer or the runner acts on them; the UI event system delivers those actions in the pointer phase
// of the frame. Texts are plain text: a server's reply shown in a `Text` is never interpreted.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/event.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/pointer.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class Font;
class Camera;

// The UI event system: the pointer (pointer.hpp), then actions on controls queued for the pointer
// phase of the next frame (typing, setting a toggle or a slider as the runner does).
class UiEvents {
public:
    void Queue(std::function<void()> action) { queued_.push_back(std::move(action)); }
    // The pointer phase: pointer events first, then the queued actions.
    void Dispatch(const Input& input);
    UiPointer& pointer() { return pointer_; }

private:
    std::vector<std::function<void()>> queued_;
    UiPointer pointer_;
};

// A canvas in screen space (render modes 0 and 1, both drawn over the cameras' picture) that has no
// canvas above it stands in screen pixels: from its first activation its object is placed on the
// screen (Transform::placedOnScreen), at its pivot's pixel with no turn and scale 1, and a
// rectangle root takes the screen's size, whatever the data and the objects above it say. The
// objects under it keep their anchored positions, so world coordinates below it are screen pixels:
// a script that puts an object at the pointer's pixel puts it under the pointer, and colliders
// there are reached by the pointer where they are drawn (mouse_events.hpp).
class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& t);
    int renderMode = 0; // 0 overlay, 1 camera, 2 world
    int sortingOrder = 0;
    // The camera a world-space canvas faces.
    Ref<Camera> worldCamera;

    void Awake() override { PlaceOnScreen(); }
    void OnEnable() override { PlaceOnScreen(); }
    void OnDestroy() override { transform().SetPlacedOnScreen(false); }

private:
    void PlaceOnScreen();
};

class CanvasGroup : public Component {
public:
    static void Describe(TypeBuilder<CanvasGroup>& t);
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& t);
    Color color;
    bool raycastTarget = true;
};

class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& t);
    std::string text;
    int fontSize = 14;
    int alignment = 0;
    std::shared_ptr<Asset> font;
};

class Image : public Graphic {
public:
    static void Describe(TypeBuilder<Image>& t);
    std::shared_ptr<Asset> sprite;
    float fillAmount = 1;
    int type = 0;
    bool preserveAspect = false;
    // Sizes the rectangle to the picture's own size in pixels; nothing without a picture.
    void SetNativeSize();
};

class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& t);
    std::shared_ptr<Asset> texture;
};

// Selectables take the pointer's press, release, enter and exit (so these stop bubbling at them)
// and remember whether the pointer is inside and down.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    static void Describe(TypeBuilder<Selectable>& t);
    bool interactable = true;
    // Interactable, enabled, on an active object and not in a non-interactable canvas group.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData&) override { pointerDown_ = true; }
    void OnPointerUp(PointerEventData&) override { pointerDown_ = false; }
    void OnPointerEnter(PointerEventData&) override { pointerInside_ = true; }
    void OnPointerExit(PointerEventData&) override { pointerInside_ = false; }
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    static void Describe(TypeBuilder<Button>& t);
    Event onClick;
    // A click as a pointer would make it; nothing happens when the button is not interactable.
    // Tests call it to click without the pointer.
    bool Press();
    void OnPointerClick(PointerEventData&) override { Press(); }
};

// A click on a toggle flips it.
class Toggle : public Selectable, public PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override
    {
        if (IsInteractable())
            SetIsOn(!isOn);
    }
    static void Describe(TypeBuilder<Toggle>& t);
    bool isOn = true;
    Ref<Graphic> graphic;
    Event onValueChanged;
    // Sets the state; the event fires only on a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
};

class Slider : public Selectable {
public:
    static void Describe(TypeBuilder<Slider>& t);
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Event onValueChanged;
    void SetValue(float v);
};

// A scroll bar: a value from 0 to 1 (with `numberOfSteps` above 1, only that many evenly spaced
// values) and the handle's size as a share of the track. Content and the runner set the value; the
// pointer does not drag the handle. A scroll view does not follow it by itself: content binds the
// value-changed event where a list should follow.
class Scrollbar : public Selectable {
public:
    static void Describe(TypeBuilder<Scrollbar>& t);
    // 0 left to right, 1 right to left, 2 bottom to top, 3 top to bottom.
    int direction = 0;
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0;
    Event onValueChanged;
    // Sets the value, kept within 0 to 1 and on a step; the event fires only on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

private:
    float Fit(float v) const;
};

// Presses and releases of the pointer on a UI object, bound to operations: a hold button raises a
// request when it is pressed and drops it when it is let go. The release goes to the object that
// took the press, also when the pointer left it meanwhile, and a drag that moves to another object
// ends the press there (pointer.hpp), so every press is followed by one release. Like every control,
// the object is hit through a graphic that takes rays.
class EventTrigger : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static void Describe(TypeBuilder<EventTrigger>& t);
    Event onPointerDown;
    Event onPointerUp;

    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
};

class InputField : public Selectable {
public:
    static void Describe(TypeBuilder<InputField>& t);
    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    Event onValueChanged;
    Event onEndEdit;
    // Typing a whole text: the value changes, then editing ends.
    void Type(const std::string& typed);
    void SetText(const std::string& value);
};

// A maths-formula text field: content reads and sets its text, which may hold formula markup. The
// engine has no formula typesetter, so the field draws its text as plain text (it is a `Text`),
// and dumps and expectations read that text as it is.
class FormulaField : public Text {
public:
    static void Describe(TypeBuilder<FormulaField>& t);
    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
};

struct DropdownOption {
    std::string text;
    static void Describe(RecordBuilder<DropdownOption>& t) { t.Field(VANTREL_MEMBER(DropdownOption, text)); }
};

class Dropdown : public Selectable {
public:
    static void Describe(TypeBuilder<Dropdown>& t);
    std::vector<DropdownOption> options;
    int value = 0;
    Ref<Text> captionText;
    Event onValueChanged;
    void SetValue(int index);
    void RefreshShownValue();
};

// Visible texts for dumps and expectations: a Text's text (a formula field's too), an InputField's
// text, a Dropdown's choice.
std::optional<std::string> ShownText(const GameObject& object);

} // namespace engine
