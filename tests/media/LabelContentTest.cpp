// Label groups: one group highlighted at a time, the others back to normal.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "media/LabelContent.hpp"
#include "platform/core/object_path.hpp"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Two groups: A (two parts, the first with an object it hides) and B (one part, no object).
constexpr const char* kScene = R"([{"name": "Model", "components": [{"type": "LabelContentManager",
      "contents": ["Model/GroupA", "Model/GroupB"]}],
    "children": [
      {"name": "A1", "components": [{"type": "MeshRenderer", "sharedMaterial": "mats/normal.mat"}]},
      {"name": "A2", "components": [{"type": "MeshRenderer", "sharedMaterial": "mats/normal.mat"}]},
      {"name": "B1", "components": [{"type": "MeshRenderer", "sharedMaterial": "mats/normal.mat"}]},
      {"name": "HintA"},
      {"name": "GroupA", "components": [{"type": "LabelContent", "labelContent": [
          {"openObject": "Model/HintA", "content": "Model/A1", "normalMat": "mats/normal.mat", "highlightMat": "mats/a.mat"},
          {"content": "Model/A2", "normalMat": "mats/normal.mat", "highlightMat": "mats/a.mat"}]}]},
      {"name": "GroupB", "components": [{"type": "LabelContent", "labelContent": [
          {"content": "Model/B1", "normalMat": "mats/normal.mat", "highlightMat": "mats/b.mat"}]}]}]}])";

// Each test gets its own temporary project with three materials and the scene of kScene. The clips
// and groups are told apart by material name, which is the file's stem: "normal", "a" or "b".
class LabelContentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the app is built, because the app's static state outlives one test within
        // the same process. TearDown clears it again while the app still exists, as fixture
        // members are destroyed only afterwards.
        ResetAppStatics();
        project.File("mats/normal.mat", R"({"color": [1, 1, 1, 1]})");
        project.File("mats/a.mat", R"({"color": [1, 0, 0, 1]})");
        project.File("mats/b.mat", R"({"color": [0, 0, 1, 1]})");
        project.Scene("M", kScene);
        app = std::make_unique<AppHarness>(project);
        app->Load("M");
        app->Frames(1);
    }
    void TearDown() override { ResetAppStatics(); }

    // The path starts at a scene root, so a child needs "Model/A1" and not "A1". The result is
    // dereferenced at once: callers pass only paths that kScene contains.
    engine::GameObject& Object(const std::string& path) { return *engine::FindByPath(app->engine->Roots(), path); }
    std::string MaterialOf(const std::string& path)
    {
        // Reads the material that is drawn now, not the "sharedMaterial" the scene assigned, so a
        // highlight shows up here as "a" or "b".
        return Object("Model/" + path).GetComponent<engine::Renderer>()->drawnMaterial()->name;
    }

    // Declared before the app so that it is destroyed after it; the harness is built on this
    // project.
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

} // namespace

TEST_F(LabelContentTest, set_all_label_content_highlights_one_group_and_returns_the_others_to_normal)
{
    struct Case {
        int index;
        const char* a1;
        const char* a2;
        const char* b1;
        bool hintShown;
    };
    // Out of range on either side returns every group to normal.
    const Case cases[] = {{0, "a", "a", "normal", false},
                          {1, "normal", "normal", "b", true},
                          {0, "a", "a", "normal", false},
                          {-1, "normal", "normal", "normal", true},
                          {1, "normal", "normal", "b", true},
                          {2, "normal", "normal", "normal", true}};
    auto& manager = *Object("Model").GetComponent<vantrel::LabelContentManager>();
    // All rows run on one manager with no reset between them, so each row also checks that the
    // previous highlight is undone. Index 1 after index 0 must turn A1 and A2 from "a" to
    // "normal", bring HintA back and give B1 "b".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(engine::CallOperation(manager, "SetAllLabelContent", {c.index}).ok());
        EXPECT_EQ(MaterialOf("A1"), c.a1);
        EXPECT_EQ(MaterialOf("A2"), c.a2);
        EXPECT_EQ(MaterialOf("B1"), c.b1);
        // Only GroupA names an object to hide, so HintA is hidden exactly in the rows with index
        // 0.
        EXPECT_EQ(Object("Model/HintA").activeSelf(), c.hintShown);
    }
}

TEST_F(LabelContentTest, a_group_alone_switches_only_its_own_parts_and_shows_its_object_again_when_returned)
{
    auto& group = *Object("Model/GroupA").GetComponent<vantrel::LabelContent>();
    group.SetContentActive();
    auto* b1 = Object("Model/B1").GetComponent<engine::Renderer>();
    EXPECT_EQ(b1->drawnMaterial()->name, "normal");
    // A1 and B1 share normal.mat. The colour check proves that highlighting gave A1 another
    // material and did not repaint the shared one, which would have turned B1 red as well.
    EXPECT_EQ(b1->drawnMaterial()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Object("Model/A1").GetComponent<engine::Renderer>()->drawnMaterial()->color, (engine::Color{1, 0, 0, 1}));
    group.SetContentDeactive();
    EXPECT_EQ(MaterialOf("A1"), "normal");
    EXPECT_TRUE(Object("Model/HintA").activeSelf());
}
