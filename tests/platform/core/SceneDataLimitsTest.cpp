/*
 * Feeds malformed, oversized and deeply nested JSON to the readers of scenes and projects and
 * compares the exact error texts. Each case writes a temporary project; BuildScene then opens it,
 * reads the scene and builds its objects, handing back the first error, while the cases about
 * project.json stop at Project::Open. Small helpers generate the nested texts, which run to
 * thousands of levels. The expected messages spell out file, object path and field, so a change of
 * wording in the readers has to be made here too.
 */
#include "platform/core/scene_data.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TempProject;

namespace {

// Opens the project and builds one of its scenes as a run does before it starts.
Result<void> BuildScene(const TempProject& files, const std::string& scene)
{
    // The three stages run in order and the first error is passed on unchanged, so a test can't
    // tell from the result alone which stage failed; the message has to show it.
    auto project = Project::Open(files.root, {});
    if (!project)
        return project.error();
    auto data = (*project)->ReadScene(scene);
    if (!data)
        return data.error();
    // The objects built are dropped on return, because the callers look only at success or the
    // error.
    auto built = BuildObjects(*data, (*project)->SceneLabel(scene), &(*project)->assets());
    if (!built)
        return built.error();
    return {};
}

std::string Repeat(const std::string& text, size_t count)
{
    std::string out;
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

// A scene whose objects nest `levels` deep through "children".
std::string NestedChildren(size_t levels)
{
    // Every level adds an object and a list, and one more list surrounds them all, so n levels
    // nest 2n + 1 deep. One level gives [{"name": "n", "children": []}], which is 3 deep.
    return "[" + Repeat(R"({"name": "n", "children": [)", levels) + Repeat("]}", levels) + "]";
}

// A scene with `levels` nested brackets in a comment value, which the builder otherwise ignores.
std::string NestedBrackets(size_t levels)
{
    // The outer list and the object count too: n brackets make n + 2 levels.
    return R"([{"name": "A", "//": )" + Repeat("[", levels) + Repeat("]", levels) + "}]";
}

} // namespace

// The numbers are picked around type limits: 3000000000 does not fit a signed 32-bit integer,
// 18446744073709551615 is the largest unsigned 64-bit value, and 1e39 and 1e300 are valid doubles
// beyond the range of a float. The same 1e300 is "out of range" as an operation's argument but
// "not a whole number" as a font size.
TEST(SceneDataLimits, values_of_the_wrong_type_are_data_errors_naming_the_file_and_the_object)
{
    struct Case {
        // An owning string, since some scenes are put together at run time.
        std::string scene;
        const char* message;
    } cases[] = {
        {R"([{"name": "Canvas", "children": [{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Canvas", "operation": "SetActive", "dynamic": "yes"}]}]}]}])",
         "scenes/Bad.json: Canvas/Go: Button.onClick: a call's \"dynamic\" must be true or false"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "component": 5, "operation": "SetActive"}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: a call's \"component\" must be a type name"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "operation": "SetActive", "args": true}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: a call's \"args\" must be a list"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "operation": "SetSiblingIndex", "component": "Transform", "argument": 3000000000}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: number out of range"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "operation": "SetSiblingIndex", "component": "Transform", "argument": 1e300}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: number out of range"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": 7, "operation": "SetActive"}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: expected an object path"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "component": "Transform", "operation": "Fly"}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: unknown operation 'Fly' on Transform"},
        {R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "operation": "Fly"}]}]}])",
         "scenes/Bad.json: Go: Button.onClick: unknown operation 'Fly' on GameObject"},
        {R"([{"name": "A", "transform": {"position": [1e300, 0, 0]}}])",
         "scenes/Bad.json: A: transform.position: expected a list of 3 numbers"},
        {R"([{"name": "A", "components": [{"type": "Text", "fontSize": 1e300}]}])",
         "scenes/Bad.json: A: Text.fontSize: expected a whole number"},
        {R"([{"name": "A", "components": [{"type": "Text", "fontSize": 18446744073709551615}]}])",
         "scenes/Bad.json: A: Text.fontSize: number out of range"},
        {R"([{"name": "A", "layer": -9223372036854775808}])", "scenes/Bad.json: A: layer: number out of range"},
        {R"([{"name": "A", "components": [{"type": "Graphic", "color": [1, 1, 1, 1e39]}]}])",
         "scenes/Bad.json: A: Graphic.color: expected a list of 4 numbers"},
        {R"([{"name": "D", "components": [{"type": "Dropdown", "options": [{"txt": "a"}]}]}])",
         "scenes/Bad.json: D: Dropdown.options: unknown field 'txt' in DropdownOption"},
        // The engine's object types take operations, but are no components.
        {R"([{"name": "A", "components": [{"type": "GameObject"}]}])",
         "scenes/Bad.json: A: unknown component type 'GameObject'"},
        {R"([{"name": "A", "components": [{"type": "Transform"}]}])",
         "scenes/Bad.json: A: unknown component type 'Transform'"},
        {NestedChildren(10000), "scenes/Bad.json: nested deeper than 128 levels"},
        {NestedBrackets(20000), "scenes/Bad.json: nested deeper than 128 levels"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": [)" + Repeat("{\"a\":", 200) + "1" +
             Repeat("}", 200) + "]}]}]}",
         "scenes/Bad.json: nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        TempProject project;
        project.Scene("Bad", c.scene);
        auto r = BuildScene(project, "Bad");
        // Only the first 200 characters are printed, as the 10000 nested children alone come to
        // about 290,000. The assertion ends the test on an unexpected success, before the error is
        // read.
        ASSERT_FALSE(r.ok()) << c.scene.substr(0, 200);
        EXPECT_EQ(r.error().message, c.message) << c.scene.substr(0, 200);
    }
}

TEST(SceneDataLimits, nesting_up_to_the_bound_is_read_and_brackets_inside_texts_do_not_count)
{
    // The object, its list of objects and its "//" value hold three levels of the bound.
    std::string atBound = R"({"objects": [{"name": "A", "//": )" + Repeat("[", kDataMaxDepth - 3) +
                          Repeat("]", kDataMaxDepth - 3) + "}]}";
    // The text starts with an escaped quote and then holds 40,001 opening brackets and braces. A
    // depth check that took the escaped quote for the end of the text would count them and refuse
    // the scene.
    std::string inText = R"([{"name": "A", "components": [{"type": "Text", "text": "\"[)" + Repeat("[{", 20000) +
                         R"("}]}])";
    // The 40 nested children make 81 levels, which shows that ordinary object trees fit well
    // within the bound.
    for (const auto& scene : {atBound, inText, NestedChildren(40)}) {
        TempProject project;
        project.Scene("Main", scene);
        auto r = BuildScene(project, "Main");
        EXPECT_TRUE(r.ok()) << r.error().message;
    }
    TempProject project;
    // One bracket more than in the text that passes: three levels around 126 brackets make 129,
    // one over the bound of 128.
    project.Scene("Main", R"({"objects": [{"name": "A", "//": )" + Repeat("[", kDataMaxDepth - 2) +
                              Repeat("]", kDataMaxDepth - 2) + "}]}");
    auto r = BuildScene(project, "Main");
    ASSERT_FALSE(r.ok());
    // The inputs follow kDataMaxDepth, but the expected text has 128 written out, so changing the
    // constant means changing the messages in these tests as well.
    EXPECT_EQ(r.error().message, "scenes/Main.json: nested deeper than 128 levels");
}

// The first scene has to be a name and also be listed in "scenes": the number 5 fails the first
// rule and 'Elsewhere' the second, each with its own message.
TEST(SceneDataLimits, project_files_with_values_of_the_wrong_type_are_data_errors)
{
    struct Case {
        std::string project;
        const char* message;
    } cases[] = {
        {R"({"scenes": ["Main"], "firstScene": 5})", "project.json: \"firstScene\" must be a scene name"},
        {R"({"scenes": ["Main"], "firstScene": "Elsewhere"})",
         "project.json: the first scene 'Elsewhere' is not in \"scenes\""},
        {R"({"scenes": ["Main"], "settings": ["A"]})", "project.json: \"settings\" must be an object"},
        {R"({"scenes": "Main"})", "project.json: expected {\"scenes\": [...]}"},
        {R"({"scenes": [5]})", "project.json: a scene name must be a plain name"},
        {R"({"scenes": ["Main"], "settings": {"A": )" + Repeat("[", 20000) + Repeat("]", 20000) + "}}",
         "project.json: nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        TempProject project;
        // The scene is valid and present, so the failure can only come from the project file.
        project.Scene("Main", "[]");
        project.File("project.json", c.project);
        // Opening the project is enough to get these errors; no scene is read.
        auto r = Project::Open(project.root, {});
        ASSERT_FALSE(r.ok()) << c.project.substr(0, 200);
        EXPECT_EQ(r.error().message, c.message);
    }
}
