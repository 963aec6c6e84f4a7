/*
 * Checks which component types a content bundle may carry and which content names lead to a bundle
 * path. Two tests write a small bundle with the type under test on a child object, load it, and
 * judge the result by the returned object and the log, which is cleared before each load so that
 * its entries belong to one type. Another test collects registered type names from the source text
 * and asks the policy about each directly. The last one calls BundlePath without loading anything.
 */
#include "platform/bundle/policy.hpp"

#include "ar/ObjectManagerVDO.hpp"

#include "../platform/bundle/BundleFiles.hpp"
#include "../support/SourceTree.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

using namespace engine;
using namespace bundle_files;

namespace {

using BundlePolicyTest = BundleFixture;

// The type sits on a child and not on the root, so a refusal has to come from a check that walks
// down the tree, and its message has to name the path Cube/Panel.
std::string CubeWithPanel(const std::string& type)
{
    Json panel{{"name", "Panel"}, {"components", Json::array({Json{{"type", type}}})}};
    return Json{{"name", "Cube"}, {"children", Json::array({panel})}}.dump();
}

TEST_F(BundlePolicyTest, AppShellAndARScreenTypesAreRefusedEachWithOneLine)
{
    for (const char* type : {"LoadFile", "PollSystem", "SystemLock", "ObjectManagerVDO", "ImageTargetBehaviour",
                             "VDOTrackableEventHandler", "auto_focus", "SceneManager", "LoadingSceneManager",
                             "AndroidSplitLoadFirstScene", "VersionAppVUQO", "LikeSystem", "GetServiceCount",
                             "GetViewInDoScene", "test"}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Registry::Instance().Find(type), nullptr) << "the case names a registered type";
        log.Clear();
        std::string name = std::string("M1_1_Cube_") + type + "_Android.bundle3d";
        fs::path file = Bundle(name, TemplateBundle({{"Cube", CubeWithPanel(type)}}));
        EXPECT_EQ(Load(file, "Cube"), nullptr);
        ASSERT_EQ(log.entries.size(), 1u) << "nothing of the template ran";
        EXPECT_EQ(Errors(name + "': templates/Cube.json: Cube/Panel: type '" + type +
                         "' is not allowed in content bundles"),
                  1u)
            << FirstLine();
        // A refused template must leave no partly built object behind in the scene.
        EXPECT_TRUE(engine->Roots().empty());
    }
}

TEST_F(BundlePolicyTest, MarkerContentTypesLoad)
{
    for (const char* type : {"MultimediaManager", "ChangeSound", "ReferAnimationSending", "RotateWithDrag",
                             "RotateWithDrag1", "RotateWithDrag2", "PinchZoom", "PinchZoom1", "RotateModelAndroid",
                             "ZoomPlane", "model_manage", "BoxCollider", "SphereCollider", "CapsuleCollider",
                             "ScriptAnswerBtn", "ScriptYear63JtoMay", "ScriptYear63JuneTo",
                             "FormulaField", "ScriptResetRotation", "ScriptResetAnimrotate", "ScriptRotateModel"}) {
        SCOPED_TRACE(type);
        log.Clear();
        fs::path file = Bundle(std::string(type) + ".bundle3d", TemplateBundle({{"Cube", CubeWithPanel(type)}}));
        GameObject* loaded = Load(file, "Cube");
        ASSERT_NE(loaded, nullptr) << FirstLine();
        ASSERT_EQ(loaded->children().size(), 1u);
        // The type is known only by its name here, so the component is fetched through its
        // registry entry. This shows that it was really attached and not dropped from the loaded
        // object.
        EXPECT_NE(loaded->children()[0]->GetComponent(*Registry::Instance().Find(type)), nullptr);
        EXPECT_TRUE(log.entries.empty()) << FirstLine();
    }
}

// The allow-list names content types one by one, so a type added to the app shell later stays out of
// bundles; this keeps anyone from listing one of the shell's folders by mistake.
TEST_F(BundlePolicyTest, NoComponentOfTheAppShellIsAllowedInBundles)
{
    // Group 1 is the class name and group 2 the optional quoted name, which wins when present
    // because the registry is searched by it. The raw string needs its own delimiter since the
    // pattern itself contains a parenthesis followed by a quote.
    const std::regex registered(R"re(^\s*VANTREL_(?:CONTENT_)?COMPONENT(?:_AS)?\((\w+)(?:,\s*"([^"]+)")?\))re");
    std::set<std::string> shell;
    std::smatch m;
    for (const std::string& line : testing_support::SourceLines(testing_support::SourceFiles({"app", "content", "services"}, ".cpp")))
        if (std::regex_search(line, m, registered))
            shell.insert(m[2].matched ? m[2].str() : m[1].str());
    // Guards the loop below: if the scan matched nothing, the set would be empty and the test
    // would pass without checking a type.
    ASSERT_TRUE(shell.contains("LoadFile") && shell.contains("PollSystem") && shell.contains("TestJson"));
    for (const auto& type : shell) {
        SCOPED_TRACE(type);
        const TypeInfo* info = Registry::Instance().Find(type);
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(AllowedInBundles(*info));
    }
}

TEST_F(BundlePolicyTest, AContentNameThatIsNotAPlainNameHasNoBundlePath)
{
    const std::string root = (folder / "M1").string();
    EXPECT_EQ(vantrel::ObjectManagerVDO::BundlePath(root, "M1_1_Cube", engine::RuntimePlatform::Android),
              (folder / "M1" / "M1_1_Cube" / "M1_1_Cube_Android.bundle3d").string());
    // The last name is built with an explicit length, as a plain literal would end at the null
    // character and become the valid name "a".
    const std::vector<std::string> names{"", ".", "..", "../M1_1_Cube", "a/b", "/etc", "a\\b", std::string("a\0b", 3)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(vantrel::ObjectManagerVDO::BundlePath(root, name, engine::RuntimePlatform::Android), "");
    }
}

} // namespace
