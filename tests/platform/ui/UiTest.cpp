// UI controls raise their events only on a change.

#include "platform/ui/ui.hpp"
#include "platform/engine/engine.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>
#include "platform/render/render_texture.hpp"

#include <cmath>

using namespace engine;
using namespace core_doubles;

namespace {

using UiTest = CoreTest;

} // namespace

// Puts controls on objects of a new Engine in each test, changes them through setters or plain
// fields, and checks what came out. Listeners append text to a local vector in call order, so one
// comparison proves both the values raised and the absence of extra events. The image tests read
// values back instead, from a copy made by Instantiate or by member name.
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
    // The two fields above are set first because SetValue applies them: 12.4 is over the maximum
    // of 10, so the one event says 10.
    slider->SetValue(12.4f);
    field->characterLimit = 3;
    // The text has five characters, spaces included, and the limit of 3 keeps "ก ข". Each of these
    // letters takes three bytes in UTF-8, so the limit counts characters, not bytes.
    field->Type("ก ข ค");
    EXPECT_EQ(seen, (std::vector<std::string>{"toggle false", "slider 10", "field ก ข"}));
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    button->interactable = false;
    EXPECT_FALSE(button->Press());
    // Made pressable again so that the next refusal can only come from the inactive object.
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

TEST_F(UiTest, a_scroll_bar_keeps_its_value_on_the_track_and_on_its_steps)
{
    Engine engine;
    auto* bar = engine.CreateGameObject("Bar")->AddComponent<Scrollbar>();
    std::vector<std::string> seen;
    bar->onValueChanged.AddListener([&](const Value& v) { seen.push_back(ValueText(v)); });
    struct Case {
        int steps;
        float set;
        float value;
    };
    // One bar runs the rows in order, so each row starts from the value the row before it left.
    // Five steps lie 1/(5-1) = 0.25 apart: 0.3 goes to 0.25 and 0.4 to 0.5. A single step leaves
    // 0.4 alone, and NaN is stored as 0.
    const Case cases[] = {
        {0, 1, 1},       {0, 1, 1},   {0, 1.5f, 1}, {0, -2, 0}, {0, 0.3f, 0.3f}, {0, std::nanf(""), 0},
        {5, 0.3f, 0.25f}, {5, 0.4f, 0.5f}, {1, 0.4f, 0.4f}, {2, 0.4f, 0}, {2, 0.6f, 1},
    };
    for (const Case& c : cases) {
        bar->numberOfSteps = c.steps;
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->value, c.value) << c.steps << " steps, set " << c.set;
    }
    // Only changes are heard: the second 1 and the clamped 1.5 raise nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "0", "0.3", "0", "0.25", "0.5", "0.4", "0", "1"}));
    // The last row left 2 steps, whose only stops are 0 and 1; with 0 steps 0.2 can stand.
    bar->numberOfSteps = 0;
    bar->SetValueWithoutNotify(0.2f);
    EXPECT_FLOAT_EQ(bar->value, 0.2f);
    // Still the nine events of the table, though the value went from 1 to 0.2.
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(UiTest, an_image_reads_its_picture_by_name_and_a_raw_image_its_texture_size)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Shown");
    auto* image = object->AddComponent<Image>();
    auto* raw = object->AddComponent<RawImage>();
    EXPECT_EQ(ReadMember(*image, "spriteName").value(), "none");
    EXPECT_EQ(ReadMemberValue(*raw, "textureSize").value(), Json::parse("[0, 0]"));

    // A picture made while running has a name and no path.
    auto picture = std::make_shared<Texture2D>(3, 2);
    picture->name = "shared img";
    image->sprite = picture;
    raw->texture = picture;
    EXPECT_EQ(ReadMember(*image, "spriteName").value(), "shared img");
    EXPECT_EQ(ReadMemberValue(*raw, "textureSize").value(), Json::parse("[3, 2]"));

    auto target = std::make_shared<RenderTexture>(640, 480);
    raw->texture = target;
    EXPECT_EQ(ReadMemberValue(*raw, "textureSize").value(), Json::parse("[640, 480]"));
    EXPECT_EQ(target->drawnFrame, 0) << "asking for the size draws nothing";
}
