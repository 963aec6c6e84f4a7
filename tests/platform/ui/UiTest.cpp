// UI controls raise their events only on a change.

#include "platform/ui/ui.hpp"
#include "platform/core/engine.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

using UiTest = CoreTest;

} // namespace

TEST_F(UiTest, ui_controls_raise_their_events_only_on_a_change)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Controls");
    auto* toggle = object->AddComponent<Toggle>();
    auto* slider = object->AddComponent<Slider>();
    auto* field = object->AddComponent<InputField>();
    std::vector<std::string> seen;
    toggle->onValueChanged.AddListener([&](const Value& v) { seen.push_back("toggle " + ValueText(v)); });
    slider->onValueChanged.AddListener([&](const Value& v) { seen.push_back("slider " + ValueText(v)); });
    field->onEndEdit.AddListener([&](const Value& v) { seen.push_back("field " + ValueText(v)); });
    toggle->SetIsOn(true); // already on
    toggle->SetIsOn(false);
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(12.4f);
    field->characterLimit = 3;
    field->Type("ก ข ค");
    EXPECT_EQ(seen, (std::vector<std::string>{"toggle false", "slider 10", "field ก ข"}));
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    button->interactable = true;
    object->SetActive(false);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, a_copy_of_an_image_keeps_its_image_type)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Picture");
    auto* image = object->AddComponent<Image>();
    image->type = 3;
    image->fillAmount = 0.25f;
    GameObject* copy = engine.Instantiate(*object);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Image>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->type, 3);
    EXPECT_FLOAT_EQ(copied->fillAmount, 0.25f);
}
