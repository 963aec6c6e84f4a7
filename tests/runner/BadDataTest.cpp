// Hostile project and scene data end a run with the data error (exit 2) before the data root is
// touched, however the data is shaped.
#include "runner/Runner.hpp"

#include "../support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Runs the runner inside the test process on projects with values of the wrong type or extreme
// nesting, and checks that each run ends with status 2, names the file at fault and creates no
// data root. Repeat builds the nested JSON by joining copies of an opening and then of a closing
// piece, in equal numbers so that the text stays well formed.
std::string Repeat(const std::string& text, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += text;
    return out;
}

} // namespace

TEST(BadData, wrong_types_and_deep_nesting_end_the_run_with_a_data_error_and_write_nothing)
{
    // Both nested scenes are far past the limit of 128 levels. One repeat of the first opens an
    // object and an array, so 10000 repeats make about 20000 levels.
    struct Case {
        std::string project; // empty: the usual project file
        std::string scene;
        const char* message;
    } cases[] = {
        {"", R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "operation": "SetActive", "dynamic": "yes"}]}]}])",
         "vantrel: scenes/Main.json: Go: Button.onClick: a call's \"dynamic\" must be true or false"},
        {"", R"([{"name": "Go", "components": [{"type": "Button", "onClick": [
             {"target": "Go", "component": 5, "operation": "SetActive"}]}]}])",
         "vantrel: scenes/Main.json: Go: Button.onClick: a call's \"component\" must be a type name"},
        {"", R"([{"name": "Box", "components": [{"type": "MeshFilter", "primitive": "cube"}, {"type": "MeshRenderer"}]}])",
         "vantrel: scenes/Main.json: Box: MeshFilter.primitive: 'cube' is no primitive (Cube, Sphere, Plane, Quad or Cylinder)"},
        {R"({"scenes": ["Main"], "firstScene": 5})", "[]", "vantrel: project.json: \"firstScene\" must be a scene name"},
        {"", "[" + Repeat(R"({"name": "n", "children": [)", 10000) + Repeat("]}", 10000) + "]",
         "vantrel: scenes/Main.json: nested deeper than 128 levels"},
        {"", R"([{"name": "A", "//": )" + Repeat("[", 20000) + Repeat("]", 20000) + "}]",
         "vantrel: scenes/Main.json: nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        TempProject project;
        project.Scene("Main", c.scene);
        if (!c.project.empty())
            project.File("project.json", c.project);
        // Only a path: "root" is not created here, so if it exists after the run, the runner made
        // it.
        fs::path data = FreshFolder("vantrel-data") / "root";
        // A good script, passed through "-" as standard input, so status 2 can only come from the
        // data.
        std::istringstream in("frames 1\n");
        std::ostringstream out, err;
        int status = vantrel::RunnerMain(
            {"run", "--project", project.root.string(), "--data", data.string(), "--script", "-"}, in, out, err);
        EXPECT_EQ(status, 2) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(data)) << c.message;
        // Removes the fresh folder around "root" as well.
        fs::remove_all(data.parent_path());
    }
}
