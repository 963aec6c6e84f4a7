// UI widgets and the UI event system.
//
// Widgets are components on objects with rectangle data. Controls raise their event lists when a
// pointer or the runner acts on them; the UI event system delivers those actions in the pointer phase
// of the frame. Texts are plain text: a server's reply shown in a `Text` is never interpreted.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/event.hpp"
#include "platform/core/object.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class Font;
class Camera;

// Actions on controls queued for the pointer phase of the next frame.
class UiEvents {
public:
    void Queue(std::function<void()> action) { queued_.push_back(std::move(action)); }
    void Dispatch();

private:
    std::vector<std::function<void()>> queued_;
};

class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& t);
    int renderMode = 0; // 0 overlay, 1 camera, 2 world
    int sortingOrder = 0;
    // The camera a world-space canvas faces.
    Ref<Camera> worldCamera;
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
};

class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& t);
    std::shared_ptr<Asset> texture;
};

class Selectable : public Component {
public:
    static void Describe(TypeBuilder<Selectable>& t);
    bool interactable = true;
    // Interactable, enabled, on an active object and not in a non-interactable canvas group.
    bool IsInteractable() const;
};

class Button : public Selectable {
public:
    static void Describe(TypeBuilder<Button>& t);
    Event onClick;
    // A click as a pointer would make it; nothing happens when the button is not interactable.
    bool Press();
};

class Toggle : public Selectable {
public:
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

struct DropdownOption {
    std::string text;
    static void Describe(RecordBuilder<DropdownOption>& t) { t.Field("text", &DropdownOption::text); }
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

// Visible texts for dumps and expectations: a Text's text, an InputField's text, a Dropdown's choice.
std::optional<std::string> ShownText(const GameObject& object);

} // namespace engine
