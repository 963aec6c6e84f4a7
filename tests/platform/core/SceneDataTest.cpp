// Scene data: bindings, references, data errors with file and object path, creation order.

#include "platform/core/scene_data.hpp"
#include "platform/core/registry.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/ui.hpp"

#include "CoreDoubles.hpp"
#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

// Looks up an object by name at creation.
class Seeker : public Component {
public:
    // Registering the field lets scene data set it. The result below is left out, so a scene can't
    // set it and only the search decides it.
    static void Describe(TypeBuilder<Seeker>& t) { t.Field(VANTREL_MEMBER(Seeker, wanted)); }
    std::string wanted;
    bool found = false;
    // The search uses the wanted name, so the field must have its value from the scene before this
    // hook runs.
    void Awake() override { found = GameObject::Find(wanted) != nullptr; }
};
VANTREL_COMPONENT(Seeker)

using SceneDataTest = CoreTest;

} // namespace

TEST_F(SceneDataTest, scene_data_binds_controls_to_operations_and_resolves_references)
{
    TempProject project;
    // The label's text refers to this setting as ${WHO}, so "hello ${WHO}" is read as "hello
    // world".
    project.Setting("WHO", "world");
    // Logic refers to Canvas/Label, which comes later in the data, so the reference can be
    // resolved only once that object exists. The button's three calls pass a number, a text and a
    // truth value; the last one names no component and therefore goes to the object itself.
    project.Scene("Main", R"({"objects": [
        {"name": "Logic", "components": [{"type": "Recorder", "label": "logic", "other": "Canvas/Label"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "hello ${WHO}"}]},
            {"name": "Add", "components": [{"type": "Button", "onClick": [
                {"target": "Logic", "component": "Recorder", "operation": "Add", "argument": 5},
                {"target": "Logic", "component": "Recorder", "operation": "Say", "argument": "สวัสดี & = +"},
                {"target": "Canvas/Label", "operation": "SetActive", "argument": false}]}]}]}]})");
    AppHarness app(project);
    app.Load("Main");
    auto* logic = app.Find("Logic")->GetComponent<Recorder>();
    auto* label = app.Find("Canvas/Label");
    EXPECT_EQ(logic->other.Get(), label);
    EXPECT_EQ(label->GetComponent<Text>()->text, "hello world");
    // One press runs all three calls, and the checks below look at the effect of each.
    EXPECT_TRUE(app.Find("Canvas/Add")->GetComponent<Button>()->Press());
    EXPECT_EQ(logic->count, 5);
    // The text must arrive unchanged, with its letters outside ASCII and the characters & = + that
    // some encodings treat specially.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "logic.Say สวัสดี & = +"), journal.end());
    EXPECT_FALSE(label->activeSelf());
}

// Errors inside an object carry its path from the root, such as Canvas/Panel/Send. Broken JSON and
// an unknown setting are reported with the file alone. The misspelt names, such as 'lable' and
// 'Sumbit', are part of the cases and must stay as they are.
TEST_F(SceneDataTest, bad_scene_data_is_reported_with_the_file_and_the_object_path)
{
    struct Case {
        const char* data;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "A", )", "scenes/Bad.json: not valid JSON"},
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}])",
         "scenes/Bad.json: A/B: unknown component type 'Nope'"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}])",
         "scenes/Bad.json: A: Recorder: unknown field 'lable' on Recorder"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "count": "seven"}]}])",
         "scenes/Bad.json: A: Recorder.count: expected a whole number"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "other": "Nowhere/X"}]}])",
         "scenes/Bad.json: A: Recorder.other: no object 'Nowhere/X'"},
        {R"([{"name": "A", "components": [{"type": "Quiet", "target": "A"}]}])",
         "scenes/Bad.json: A: Quiet.target: the referenced object has no Text"},
        {R"([{"name": "Canvas", "children": [{"name": "Panel", "children": [{"name": "Send", "components": [
             {"type": "Button", "onClick": [{"target": "Canvas", "component": "Recorder", "operation": "Bump"}]}]}]}]},
             {"name": "Logic"}])",
         "scenes/Bad.json: Canvas/Panel/Send: Button.onClick: no Recorder on 'Canvas'"},
        {R"([{"name": "Canvas", "components": [{"type": "Recorder"}], "children": [{"name": "Panel", "children": [
             {"name": "Send", "components": [
             {"type": "Button", "onClick": [{"target": "Canvas", "component": "Recorder", "operation": "Sumbit"}]}]}]}]}])",
         "scenes/Bad.json: Canvas/Panel/Send: Button.onClick: unknown operation 'Sumbit' on Recorder"},
        {R"([{"name": "A", "components": [{"type": "Text", "text": "${MISSING}"}]}])",
         "scenes/Bad.json: unknown setting 'MISSING'"},
    };
    for (const auto& c : cases) {
        TempProject project;
        // The empty scene gives the engine something to be in when the bad one is refused.
        project.Scene("Good", "[]").Scene("Bad", c.data);
        AppHarness app(project);
        app.Load("Good");
        // Called directly on the engine, so that the error comes back as a result the test can
        // compare.
        auto r = app.engine->LoadSceneNow("Bad");
        // Stops on an unexpected success, since the next check reads the error of a failed result.
        ASSERT_FALSE(r.ok()) << c.data;
        EXPECT_EQ(r.error().message, c.message);
        EXPECT_EQ(app.engine->activeSceneName(), "Good"); // nothing of the old scene was touched
    }
}

TEST_F(SceneDataTest, a_creation_hook_finds_objects_that_come_later_in_the_scene)
{
    TempProject project;
    // The order matters: the object that searches stands before the one it looks for. Were each
    // object's hook run as soon as that object was built, Late would not exist yet and the search
    // would fail.
    project.Scene("Main", R"([{"name": "Early", "components": [{"type": "Seeker", "wanted": "Late"}]},
                              {"name": "Late"}])");
    AppHarness app(project);
    app.Load("Main");
    EXPECT_TRUE(app.Find("Early")->GetComponent<Seeker>()->found);
}
