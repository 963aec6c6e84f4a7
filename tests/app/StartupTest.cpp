/*
 * Drives the start of the app through small scenes in a temporary project and checks which scene
 * is reached, which marker files are copied and which values are kept. The fixture writes scenes
 * and marker files before each test, and the test then starts its own harness on them, choosing
 * platform, settings or data folder where the case needs it. Scene changes take several frames, so
 * tests either step an exact number of frames or poll with ReachScene. Language, lock and scene
 * state are static and can outlast a harness, so their starting values matter.
 */
#include "app/AndroidSplitLoadFirstScene.hpp"
#include "app/SceneManager.hpp"
#include "app/SystemLanguage.hpp"
#include "ar/SystemLock.hpp"
#include "platform/app/app.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        // Start names Register as its next scene, while Menu names Scene_Logo. Tests tell from the
        // scene reached which source decided the target.
        project.Scene("Start", R"([{"name": "First", "components": [
                                      {"type": "AndroidSplitLoadFirstScene", "nextScene": "Register"}]}])")
            .Scene("Loading", R"([{"name": "Loading", "components": [{"type": "LoadingSceneManager"}]}])")
            .Scene("Register", "[]")
            .Scene("Scene_Logo", "[]")
            .Scene("X", "[]")
            .Scene("Menu", R"([{"name": "SM", "components": [
                                   {"type": "SceneManager", "nextScene": "Scene_Logo", "isResetVar": true}]}])");
        // The content repeats the path, so a copy stored under the wrong name can be recognised.
        for (const auto& path : AndroidSplitLoadFirstScene::MarkerDatasets())
            project.File("StreamingAssets/" + path, "data of " + path);
    }

    TempProject project;
};

// Frames until the scene is `name` (or a bound); a start-up takes a few frames through "Loading".
bool ReachScene(AppHarness& app, const std::string& name, int maxFrames = 30)
{
    // The name is checked before stepping, so a scene that is already active costs no frame. A
    // failed step ends the wait at once.
    for (int i = 0; i < maxFrames; ++i) {
        if (app.engine->activeSceneName() == name)
            return true;
        if (!app.engine->Step().ok())
            return false;
    }
    // The loop ends right after a step, so this last check covers a scene reached by the final
    // frame.
    return app.engine->activeSceneName() == name;
}

} // namespace

TEST_F(StartupTest, the_first_launch_opens_the_registration_scene_through_loading)
{
    AppHarness app(project);
    app.Load("Start");
    app.Frames(1);
    EXPECT_EQ(SceneManager::sceneName, "Register");
    // The target is stored in sceneName first; Loading is active after the second frame and
    // Register after the fourth.
    app.Frames(1);
    EXPECT_EQ(app.engine->activeSceneName(), "Loading");
    app.Frames(2);
    EXPECT_EQ(app.engine->activeSceneName(), "Register");
}

TEST_F(StartupTest, a_registered_user_goes_to_the_logo_scene_whatever_next_scene_holds)
{
    AppHarness app(project);
    // Stored before Load, so the start-up component finds it. Start still names Register, so
    // arriving at Scene_Logo shows that the stored value wins.
    engine::PlayerPrefs::SetString("Poll", "true");
    app.Load("Start");
    EXPECT_TRUE(ReachScene(app, "Scene_Logo"));
}

TEST_F(StartupTest, the_marker_dataset_list_is_logged_at_error_level_in_order_at_creation)
{
    AppHarness app(project);
    app.Load("Start");
    // Only error entries are gathered, and no frame is requested after Load, so the lines must
    // come from creating the component.
    std::vector<std::string> errors;
    for (const auto& e : app.log.entries)
        if (e.level == engine::LogLevel::Error)
            errors.push_back(e.text);
    const auto& list = AndroidSplitLoadFirstScene::MarkerDatasets();
    ASSERT_EQ(errors.size(), 16u);
    EXPECT_EQ(errors, std::vector<std::string>(list.begin(), list.end()));
    EXPECT_EQ(list[0], "Trakset/MarkerBookA.dat");
    EXPECT_EQ(list[15], "Trakset/MarkerBookH.xml");
}

TEST_F(StartupTest, android_copies_the_datasets_one_after_the_other_then_waits_five_seconds)
{
    // With one source removed, the 16 datasets give 15 copies and one error, and the later ones
    // must still be copied.
    fs::remove(project.root / "StreamingAssets/Trakset/MarkerBookC.xml");
    AppHarness app(project, {.platform = "android"});
    app.Load("Start");
    // This path is the last in the list, so its log line marks the end of the whole sequence.
    ASSERT_TRUE(app.RunUntil([&] { return app.log.Contains("Extracting Trakset/MarkerBookH.xml to Persistant Data"); }));
    EXPECT_EQ(app.log.Count("Extracting "), 15u);
    EXPECT_EQ(app.log.Count("Error unpacking:"), 1u);
    EXPECT_TRUE(app.log.Contains(" path: file://"));
    EXPECT_TRUE(app.log.Contains("MarkerBookC.xml"));
    EXPECT_EQ(ReadText(app.Persistent() / "Trakset/MarkerBookA.dat"), "data of Trakset/MarkerBookA.dat");
    EXPECT_FALSE(fs::exists(app.Persistent() / "Trakset/MarkerBookC.xml"));
    for (const auto& entry : fs::directory_iterator(app.Persistent() / "Trakset"))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << "a temporary file was left behind";
    // The scene stays for 5 seconds after the last copy.
    app.Frames(60 * 4);
    EXPECT_EQ(app.engine->activeSceneName(), "Start");
    EXPECT_TRUE(ReachScene(app, "Register", 120));
}

TEST_F(StartupTest, android_with_every_copy_present_requests_and_writes_nothing)
{
    auto root = FreshFolder("vantrel-data");
    // The text differs from what the project holds for the same path, so an overwritten copy would
    // be noticed.
    for (const auto& path : AndroidSplitLoadFirstScene::MarkerDatasets())
        WriteText(root / "persistent" / path, "kept");
    AppHarness app(project, {.platform = "android", .dataRoot = root});
    app.Load("Start");
    // Sixteen skips, a frame each, then 5 seconds: nothing changes before that.
    app.Frames(16 + 60 * 5 - 2);
    EXPECT_EQ(app.engine->activeSceneName(), "Start");
    EXPECT_TRUE(ReachScene(app, "Register", 10));
    EXPECT_EQ(app.log.Count("Extracting "), 0u);
    EXPECT_EQ(ReadText(root / "persistent/Trakset/MarkerBookA.dat"), "kept");
}

TEST_F(StartupTest, android_without_an_expansion_file_waits_without_end)
{
    AppHarness app(project, {.platform = "android", .settings = {{"obb", "none"}}});
    app.Load("Start");
    // Twenty seconds is four times the pause that normally ends the scene, so a wait that merely
    // ran late would be caught.
    app.Frames(60 * 20);
    EXPECT_EQ(app.engine->activeSceneName(), "Start");
    EXPECT_EQ(app.log.Count("Extracting "), 0u);
}

TEST_F(StartupTest, set_language_stores_the_language_and_reopens_the_stored_scene)
{
    AppHarness app(project);
    app.Load("Menu");
    auto* manager = app.Find("SM")->GetComponent<SceneManager>();
    // This only stores the name; the scene stays until SetLanguage opens it. X differs from Menu's
    // own next scene, so reaching it proves that the stored name was used.
    manager->SetSceneToGO("X");
    EXPECT_EQ(app.engine->activeSceneName(), "Menu");
    manager->SetLanguage(2);
    EXPECT_TRUE(app.log.Contains("Thailand"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 2);
    EXPECT_TRUE(ReachScene(app, "X"));
}

TEST_F(StartupTest, a_language_chosen_in_one_run_is_not_restored_in_the_next)
{
    auto root = FreshFolder("vantrel-data");
    {
        // The block ends the first run before the second harness opens the same data folder.
        AppHarness app(project, {.dataRoot = root});
        app.Load("Menu");
        app.Find("SM")->GetComponent<SceneManager>()->SetLanguage_GotoScene(3);
        EXPECT_TRUE(app.log.Contains("Japan"));
        EXPECT_TRUE(ReachScene(app, "Scene_Logo"));
    }
    SystemLanguage::language = Language::English; // a new process starts in English
    AppHarness next(project, {.dataRoot = root});
    next.Load("Start");
    // The stored number survives the restart, but the language in use does not follow it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 3);
    EXPECT_EQ(SystemLanguage::language, Language::English);
}

TEST_F(StartupTest, a_scene_manager_with_reset_clears_the_lock_record_on_entry)
{
    AppHarness app(project);
    // This object stays alive through the checks, so an empty tempLock can only come from the
    // reset, not from the object's destruction.
    engine::GameObject locked("Locked");
    SystemLock::isLock = SystemLock::lockNow = true;
    SystemLock::tempLock = &locked;
    app.Load("Menu");
    app.Frames(1);
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(SystemLock::tempLock);
    EXPECT_FALSE(SystemLock::lockNow);
}

TEST_F(StartupTest, the_scene_manager_instance_reads_none_once_its_scene_is_gone)
{
    AppHarness app(project);
    app.Load("Menu");
    ASSERT_TRUE(SceneManager::instance);
    EXPECT_EQ(SceneManager::instance.Get(), app.Find("SM")->GetComponent<SceneManager>());
    SceneManager::instance->GotoScene("X");
    EXPECT_TRUE(ReachScene(app, "X"));
    // X has no objects, so no other manager can have taken the place of the one that went with
    // Menu.
    EXPECT_FALSE(SceneManager::instance);
}

TEST_F(StartupTest, a_web_page_address_goes_to_the_platform_as_one_value)
{
    AppHarness app(project);
    app.Load("Menu");
    // A shell would split this address at the space and run the part in $(...). The whole string
    // must arrive unchanged, and the file that the command would create must not exist.
    const std::string url = "https://example.org/a b?x=1&y=$(touch /tmp/owned);'\"`";
    app.Find("SM")->GetComponent<SceneManager>()->GotoURL(url);
    ASSERT_EQ(app.engine->app().openedUrls.size(), 1u);
    EXPECT_EQ(app.engine->app().openedUrls[0], url);
    EXPECT_FALSE(fs::exists("/tmp/owned"));
}
