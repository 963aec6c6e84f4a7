// The marker's content manager: the load from the bundle with its overlay, showing on a find, the
// lock on a loss and the unlock by close.
#include "ArScene.hpp"

#include "activities/calendar/ScriptYear63JtoMay.hpp"
#include "activities/clock/CircleSilde.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "activities/lessons/PaintGM.hpp"
#include "activities/lessons/ScriptAnswerBtn.hpp"
#include "activities/lessons/ScriptCheckAnswe3D.hpp"
#include "activities/lessons/ScriptSelectAnim.hpp"
#include "activities/lessons/ScriptSelectButton.hpp"
#include "activities/lessons/ScriptTheAnswers.hpp"
#include "media/MultimediaManager.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/text.hpp"
#include "platform/media/audio.hpp"
#include "platform/media/video.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"
#include "services/LikeSystem.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using engine::TrackingStatus;
using vantrel::SystemLock;

namespace {

// A media manager that records the calls the AR screen makes.
class CountingManager : public vantrel::MultimediaManager {
public:
    static void Describe(engine::TypeBuilder<CountingManager>& t) { t.Base<vantrel::MultimediaManager>(); }
    // Static, so one list takes the calls of the managers on both markers in order, and a test can
    // read it without finding the component.
    static std::vector<std::string> calls;
    void ResetToStandby() override { calls.push_back("ResetToStandby"); }
    void Play() override { calls.push_back("Play"); }
    void Stop() override { calls.push_back("Stop"); }
    // The argument is written into the entry, so an expected list also fixes which kind of reset
    // was asked for.
    void Reset(bool notClearAnim) override { calls.push_back(notClearAnim ? "Reset(true)" : "Reset(false)"); }
    void SetMovie() override { calls.push_back("SetMovie"); }
    vantrel::MediaList GetMediaControl() override
    {
        // The call is recorded but the list is empty, which is where the logged media count of 0
        // comes from.
        calls.push_back("GetMediaControl");
        return std::vector<engine::Ref<engine::VideoPlayer>>{};
    }
};
std::vector<std::string> CountingManager::calls;
VANTREL_COMPONENT(CountingManager)

// A media manager whose list of video players the content gives.
class ListingManager : public vantrel::MultimediaManager {
public:
    static void Describe(engine::TypeBuilder<ListingManager>& t)
    {
        // Describing `players` as a field lets a bundle's JSON fill the references by object path,
        // as the video url test does.
        t.Base<vantrel::MultimediaManager>().Field(VANTREL_MEMBER(ListingManager, players));
    }
    std::vector<engine::Ref<engine::VideoPlayer>> players;
    vantrel::MediaList GetMediaControl() override { return players; }
};
VANTREL_COMPONENT(ListingManager)

class ObjectManagerVDOTest : public testing::Test {
protected:
    // The list outlives a test because it is static; without this, calls of an earlier test would
    // show up in the exact comparisons.
    void SetUp() override { CountingManager::calls.clear(); }

    // Marker A with a 3D content, marker B with another.
    void TwoMarkers(std::map<std::string, std::string> settings = {})
    {
        // Both contents carry the recording manager and the markers differ in `ar_id`, so a test
        // can tell which marker the hub took its values from.
        ar.Bundle("CubeA", ContentTemplate("CubeA", R"({"type": "CountingManager"})"));
        ar.Bundle("CubeB", ContentTemplate("CubeB", R"({"type": "CountingManager"})"));
        ar.Marker({"A", "CubeA", R"("ar_id": 11, "isVDO": true)"});
        ar.Marker({"B", "CubeB", R"("ar_id": 12, "isVDO": true)"});
        ar.Start(std::move(settings));
    }

    // Use it only after `Loaded` has succeeded: until the load ends `content` is null, and this
    // dereferences it.
    engine::GameObject& Content(const std::string& marker) { return *ar.Manager(marker).content; }

    ArScene ar;
};

} // namespace

TEST_F(ObjectManagerVDOTest, the_first_find_loads_the_content_with_its_overlay_texts_and_shows_it_on_the_marker)
{
    // A slice this small spreads the reading over many frames, which leaves time to lose and find
    // the marker again while the load still runs.
    TwoMarkers({{"bundle.slice", "64"}});
    auto& manager = ar.Manager("A");
    EXPECT_TRUE(ar.Logged("Local File : " + (ar.contentRoot / "CubeA" / "CubeA_Android.bundle3d").string()));

    ar.Found("A");
    // The first find starts the load without showing the overlay.
    EXPECT_TRUE(manager.loadRoutine);
    EXPECT_FALSE(ar.Shown("MarkerA/Load"));
    EXPECT_EQ(manager.loadStatus, "Preparing");
    // The next find during the load shows it; a loss hides it.
    ar.Lost("A");
    EXPECT_FALSE(ar.Shown("MarkerA/Load"));
    ar.Found("A");
    EXPECT_TRUE(ar.Shown("MarkerA/Load"));

    std::vector<std::string> texts;
    auto& text = *ar.Object("MarkerA/Load/Text").GetComponent<engine::Text>();
    // The condition doubles as a probe: at each check it stores the overlay text if it differs
    // from the last one stored, then tells whether the content has arrived. The texts therefore
    // come out in order and without repeats.
    ASSERT_TRUE(ar.harness->engine->RunUntil([&] {
        if (texts.empty() || texts.back() != text.text)
            texts.push_back(text.text);
        return manager.isHasContent;
    }, 400));
    ASSERT_GE(texts.size(), 3u);
    // `rfind` with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(texts.front().rfind("Preparing.\n", 0), 0u);
    bool sawInitializing = false;
    for (const auto& t : texts) {
        sawInitializing |= t.rfind("Initializing.\n", 0) == 0;
        size_t nl = t.find('\n');
        if (nl != std::string::npos) {
            // `stoi` stops at the percent sign, so "Preparing.\n12%" gives 12. The text never gets
            // past 30, although `sumProgress` ends at 1.
            EXPECT_LE(std::stoi(t.substr(nl + 1)), 30) << t;
        }
    }
    EXPECT_TRUE(sawInitializing);

    // The load ended with the content on the marker: world rotation kept, identity scale and position.
    engine::GameObject& cube = Content("A");
    EXPECT_EQ(cube.transform().parent(), &ar.Object("MarkerA/OnMarker").transform());
    EXPECT_NEAR(cube.transform().localPosition().z, 0, 1e-5);
    EXPECT_NEAR(cube.transform().localScale().x, 1, 1e-5);
    // The parent changed but the world angle of 30 did not, while position and scale are checked
    // as local values.
    EXPECT_NEAR(cube.transform().eulerAngles().y, 30, 1e-3);
    EXPECT_TRUE(cube.activeSelf());
    EXPECT_FLOAT_EQ(manager.sumProgress, 1);
    EXPECT_FALSE(ar.Shown("MarkerA/Load"));
    EXPECT_TRUE(manager.isLockReady);
    EXPECT_EQ(ar.Hub().imageTarget.Get(), &ar.Object("MarkerA"));
    EXPECT_EQ(vantrel::LikeSystem::ar_id, 11);
    EXPECT_TRUE(ar.Logged("Media Count ==> 0"));
    EXPECT_TRUE(ar.Logged("LockNow ==> False"));
    // Shown as the content manager shows loaded content: reset, standby, prepare, play.
    const std::vector<std::string> expected{"GetMediaControl", "Reset(false)", "ResetToStandby", "SetMovie", "Play"};
    // Comparing the whole list fixes the order and also rules out extra calls: the players are
    // asked for first, and `Play` comes last, after the resets and `SetMovie`.
    EXPECT_EQ(CountingManager::calls, expected);
}

TEST_F(ObjectManagerVDOTest, a_loss_locks_shown_content_and_close_puts_it_back_on_its_marker)
{
    TwoMarkers();
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A"));
    engine::GameObject& cube = Content("A");
    // Drops the calls made by the load, so that the list below holds what the lock alone caused.
    CountingManager::calls.clear();

    ar.Lost("A");
    EXPECT_TRUE(SystemLock::isLock);
    EXPECT_TRUE(SystemLock::lockNow);
    // The lock records both the content and the manager that locked it. Closing needs the manager
    // to find the way back to the right marker.
    EXPECT_EQ(SystemLock::tempLock.Get(), &cube);
    EXPECT_EQ(SystemLock::objManager.Get(), &ar.Manager("A"));
    EXPECT_EQ(cube.transform().parent(), &ar.Object("LockCamera/OnLock").transform());
    // Unlike the move onto the marker, which kept 30 degrees, the move under the lock camera ends
    // with no world rotation.
    EXPECT_NEAR(cube.transform().eulerAngles().y, 0, 1e-3);
    // The empty path is the content's root; the other two go down the tree, so the layer has to
    // reach the descendants and not just the top object.
    for (const char* path : {"", "/Body", "/Body/Hidden"})
        EXPECT_EQ(ar.Object(cube.Path() + path).layer, 8) << path;
    EXPECT_TRUE(ar.Shown("Canvas/Close"));
    EXPECT_TRUE(ar.Shown("Canvas/Reset"));
    EXPECT_FALSE(ar.Shown("Canvas/Back"));
    EXPECT_FALSE(ar.Shown("Canvas/Adjust"));
    EXPECT_EQ(ar.Hub().mainCam.Get(), ar.Object("LockCamera").GetComponent<engine::Camera>());
    // Tracking is turned off for the locked marker, so its target sends no further finds until the
    // close turns it on again.
    EXPECT_FALSE(ar.Object("MarkerA").GetComponent<engine::ImageTargetBehaviour>()->enabled());
    EXPECT_FALSE(ar.Manager("A").isLockReady);
    // Locking goes on with `Play` alone: there is no reset, so the media is not sent back to
    // standby.
    EXPECT_EQ(CountingManager::calls, std::vector<std::string>{"Play"});

    // A find of the locked marker's target cannot arrive (tracking off); other finds change nothing.
    ar.Hub().ClearLock();
    // Closing undoes the lock step by step: flags and references, parent, layers, tracking, camera
    // and buttons. The content ends hidden under its marker and waits for the next find.
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(SystemLock::lockNow);
    EXPECT_EQ(SystemLock::tempLock.Get(), nullptr);
    EXPECT_EQ(cube.transform().parent(), &ar.Object("MarkerA/OnMarker").transform());
    // Hidden ends on layer 0 as well, though the template puts it on layer 5: closing writes one
    // layer to the tree and does not bring back the earlier ones.
    for (const char* path : {"", "/Body", "/Body/Hidden"})
        EXPECT_EQ(ar.Object(cube.Path() + path).layer, 0) << path;
    EXPECT_FALSE(cube.activeSelf());
    EXPECT_TRUE(ar.Object("MarkerA").GetComponent<engine::ImageTargetBehaviour>()->enabled());
    EXPECT_EQ(ar.Hub().mainCam.Get(), ar.Object("ARCamera").GetComponent<engine::Camera>());
    EXPECT_FALSE(ar.Shown("Canvas/Close"));
    EXPECT_FALSE(ar.Shown("Canvas/Reset"));
    EXPECT_FALSE(ar.Shown("Canvas/Like"));
    EXPECT_TRUE(ar.Shown("Canvas/Back"));
    EXPECT_EQ(ar.Hub().imageTarget.Get(), nullptr);
    // The list copies the flags at this point, after the close. They are requests: closing only
    // raises them, and they are still set when read here.
    for (bool flag : {vantrel::CircleSilde::CheckCircleRotate_1, vantrel::ScriptRotateneedleShort::CheckNeedleShot_1,
                      vantrel::RotateFollow::ResetNeedleLong, vantrel::PaintGM::CheckReset_2,
                      vantrel::ScriptSelectButton::CheckResetM1_3, vantrel::ScriptAnswerBtn::resetAnswer_4,
                      vantrel::ScriptSelectAnim::ResetAnmin_5, vantrel::ScriptTheAnswers::ResetM126,
                      vantrel::ScriptYear63JtoMay::Recalendar7, vantrel::ScriptCheckAnswe3D::ResetM128})
        EXPECT_TRUE(flag);
    // The same statics read by name come back as text, so the names used by data must go on
    // matching the members.
    EXPECT_EQ(engine::ReadStatic("SystemLock.isLock"), "false");
    EXPECT_EQ(engine::ReadStatic("ScriptAnswerBtn.resetAnswer_4"), "true");
}

TEST_F(ObjectManagerVDOTest, close_acts_on_the_manager_that_locked_not_on_the_marker_found_last)
{
    TwoMarkers();
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A"));
    ar.Found("B");
    ASSERT_TRUE(ar.Loaded("B"));
    // The hub's record moves on to B while A is still shown, so from here on the found marker and
    // the marker about to lock differ.
    EXPECT_EQ(ar.Hub().imageTarget.Get(), &ar.Object("MarkerB"));

    ar.Lost("A"); // A was shown since its last find: it locks
    ASSERT_TRUE(SystemLock::isLock);
    EXPECT_EQ(SystemLock::tempLock.Get(), &Content("A"));

    // The close has to go through `objManager`, which is A. Going by `imageTarget` would act on
    // MarkerB, hide B's content and leave A locked.
    ar.Hub().ClearLock();
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_EQ(Content("A").transform().parent(), &ar.Object("MarkerA/OnMarker").transform());
    EXPECT_TRUE(ar.Object("MarkerA").GetComponent<engine::ImageTargetBehaviour>()->enabled());
    EXPECT_FALSE(Content("A").activeSelf());
    // B's content was not touched by A's close.
    EXPECT_TRUE(Content("B").activeSelf());
    EXPECT_EQ(Content("B").transform().parent(), &ar.Object("MarkerB/OnMarker").transform());
}

TEST_F(ObjectManagerVDOTest, while_content_is_locked_finds_of_other_loaded_content_change_nothing)
{
    TwoMarkers();
    ar.Found("B");
    ASSERT_TRUE(ar.Loaded("B"));
    // B is loaded and shown, so this loss locks it. The find of A on the next line then starts a
    // load under a lock that belongs to B.
    ar.Lost("B");
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A"));
    // The lock must still hold once A has loaded, or the hidden content checked below would prove
    // nothing.
    ASSERT_TRUE(SystemLock::isLock);
    // A's load ended while B was locked: A's content stays hidden, the hub still records B.
    EXPECT_FALSE(Content("A").activeSelf());
    // Not being shown also means not being ready to lock, so a loss of A could not take the lock
    // over from B.
    EXPECT_FALSE(ar.Manager("A").isLockReady);
    ar.Found("A");
    EXPECT_FALSE(Content("A").activeSelf());
    EXPECT_EQ(ar.Hub().imageTarget.Get(), &ar.Object("MarkerB"));
    ar.Hub().ClearLock();
    // With the lock gone, a new find shows A at once from the content loaded earlier; no second
    // load is waited for.
    ar.Lost("A");
    ar.Found("A");
    EXPECT_TRUE(Content("A").activeSelf());
}

TEST_F(ObjectManagerVDOTest, forced_lock_locks_as_soon_as_shown_and_shows_the_adjust_panel)
{
    ar.Bundle("Clock", ContentTemplate("Clock"));
    ar.Marker({"C", "Clock", R"("forceLock": true, "isAdjustUI": true)"});
    ar.Start();
    ar.Found("C");
    ASSERT_TRUE(ar.Loaded("C"));
    // No loss was reported: with `forceLock` the showing at the end of the load leads straight to
    // the lock.
    EXPECT_TRUE(SystemLock::isLock);
    EXPECT_TRUE(ar.Shown("Canvas/Adjust"));
    // A lock by force leaves isLockReady set until the next loss.
    EXPECT_TRUE(ar.Manager("C").isLockReady);
    // The adjust operations move the locked content.
    engine::Transform& t = ar.Manager("C").content->transform();
    ar.Hub().MoveUp();
    ar.Hub().ScaleDown();
    // One `MoveUp` puts y at 1 and one `ScaleDown` brings the scale to 0, so a single step down
    // from full size leaves nothing visible.
    EXPECT_NEAR(t.localPosition().y, 1, 1e-5);
    EXPECT_NEAR(t.localScale().x, 0, 1e-5);
    ar.Hub().ClearLock();
    // Nothing locked: the adjust operations do nothing.
    ar.Hub().MoveUp();
    // A y of 0 shows two things: the unlock dropped the move to 1, and `MoveUp` without a lock
    // added nothing.
    EXPECT_NEAR(t.localPosition().y, 0, 1e-5);
}

TEST_F(ObjectManagerVDOTest, a_video_only_content_locks_as_the_full_screen_canvas_and_close_stops_its_sound)
{
    // `playOnAwake` is off, so the source does not start by itself and the recorded calls come
    // from operations on it.
    ar.Bundle("Movie", R"({"name": "Movie", "components": [{"type": "AudioSource", "playOnAwake": false},
                                                           {"type": "ChangeSound"}]})");
    ar.Marker({"V", "Movie", R"("isVdoContent": true)"});
    ar.Start();
    ar.Found("V");
    ASSERT_TRUE(ar.Loaded("V"));
    ar.Lost("V");
    EXPECT_TRUE(SystemLock::isLock);
    // For video content the lock enables the canvas component and hides the content, instead of
    // moving it under the lock camera. The marker goes on being tracked, unlike with a 3D content.
    EXPECT_TRUE(ar.Object("FullScreen").GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(ar.Manager("V").content->activeSelf());
    EXPECT_TRUE(ar.Object("MarkerV").GetComponent<engine::ImageTargetBehaviour>()->enabled());
    ar.Hub().ClearLock();
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(ar.Object("FullScreen").GetComponent<engine::Canvas>()->enabled());
    auto* audio = ar.Manager("V").content->GetComponent<engine::AudioSource>();
    // An assert and not an expect, because `back()` on an empty list is undefined.
    ASSERT_FALSE(audio->calls().empty());
    EXPECT_EQ(audio->calls().back().operation, "Stop");
    // The video path leaves the recorded marker and the like button as they were.
    EXPECT_EQ(ar.Hub().imageTarget.Get(), &ar.Object("MarkerV"));
}

TEST_F(ObjectManagerVDOTest, failed_loads_end_without_content_and_later_finds_show_the_last_overlay_text)
{
    // `prepare` sets up the files on disk, `setRoot` false starts the scene without a content
    // root, and `logged` is a piece of text that the failure must leave in the log.
    struct Case {
        const char* label;
        std::function<void(ArScene&)> prepare;
        bool setRoot;
        const char* logged;
    };
    const Case cases[] = {
        {"missing bundle", [](ArScene&) {}, true, "CubeA_Android.bundle3d"},
        {"not a bundle", [](ArScene& s) { testing_support::WriteText(s.contentRoot / "CubeA/CubeA_Android.bundle3d", "plain text"); }, true, "CubeA_Android.bundle3d"},
        {"no such template", [](ArScene& s) {
             // This archive is well formed and its listing can be read, but the only template is
             // called "Other", so the failure comes later, when CubeA is looked up in it.
             WriteZip(s.contentRoot / "CubeA/CubeA_Android.bundle3d",
                      {{"bundle.json", R"({"format": 1, "templates": {"Other": "t.json"}})"}, {"t.json", ContentTemplate("Other")}});
         }, true, "CubeA"},
        {"no content root", [](ArScene& s) { s.Bundle("CubeA", ContentTemplate("CubeA")); }, false, "no bundle path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A scene of its own for each case keeps files, log and statics of one failure out of the
        // next; the fixture's `ar` is not used.
        ArScene scene;
        c.prepare(scene);
        scene.Marker({"A", "CubeA", ""});
        scene.Start({}, c.setRoot);
        scene.Found("A");
        // Ten frames are enough for these loads to fail. `Loaded` would not serve here, as no
        // content ever arrives.
        scene.harness->Frames(10);
        auto& manager = scene.Manager("A");
        EXPECT_FALSE(manager.isHasContent);
        EXPECT_EQ(manager.content.Get(), nullptr);
        EXPECT_TRUE(scene.Logged(c.logged));
        // Kept before the marker is lost and found again, to show that the new find brings the
        // overlay back with the text where the failed load stopped.
        std::string last = scene.Object("MarkerA/Load/Text").GetComponent<engine::Text>()->text;
        scene.Lost("A");
        scene.Found("A");
        EXPECT_TRUE(scene.Shown("MarkerA/Load"));
        EXPECT_EQ(scene.Object("MarkerA/Load/Text").GetComponent<engine::Text>()->text, last);
        scene.Lost("A");
        EXPECT_FALSE(scene.Shown("MarkerA/Load"));
    }
}

TEST_F(ObjectManagerVDOTest, a_content_without_a_media_manager_loads_and_its_media_steps_are_skipped)
{
    // The template is made without a manager component while the marker says `isVDO`, so the media
    // steps are reached and have nothing to act on.
    ar.Bundle("Plain", ContentTemplate("Plain"));
    ar.Marker({"P", "Plain", R"("isVDO": true)"});
    ar.Start();
    ar.Found("P");
    ASSERT_TRUE(ar.Loaded("P"));
    EXPECT_TRUE(ar.Manager("P").content->activeSelf());
    // The count is still logged, as 0, before or after the note on the absent manager; neither
    // keeps the content from being shown.
    EXPECT_TRUE(ar.Logged("Media Count ==> 0"));
    EXPECT_TRUE(ar.Logged("has no media manager"));
}

TEST_F(ObjectManagerVDOTest, the_hub_statics_read_none_once_their_scene_is_gone)
{
    ar.project.Scene("Empty", "[]");
    TwoMarkers();
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A"));
    ar.Lost("A");
    // Shows that the reference was set while the scene lived; otherwise the nulls below could come
    // from a lock that did not happen.
    ASSERT_TRUE(SystemLock::tempLock);
    ar.harness->Load("Empty");
    ar.harness->Frames(1);
    // Nothing called `ClearLock`. The statics hold references that read null once their object is
    // destroyed, so code that uses them after a scene change must test them first.
    EXPECT_EQ(SystemLock::systemLock.Get(), nullptr);
    EXPECT_EQ(SystemLock::tempLock.Get(), nullptr);
    EXPECT_EQ(SystemLock::objManager.Get(), nullptr);
    EXPECT_EQ(engine::ReadStatic("SystemLock.tempLock"), "none");
}

TEST(ObjectManagerVDOPaths, bundle_and_video_paths_stay_inside_the_content_root)
{
    const std::string root = "/data/persistent/Math_M1/AR_M1_1";
    using engine::RuntimePlatform;
    struct Case {
        // An absent root and an empty one are separate inputs, and both must give the empty path
        // that stands for "no bundle".
        std::optional<std::string> root;
        std::string assetName;
        RuntimePlatform platform;
        std::string expected;
    };
    // Any platform but iOS gets the Android file name. Thai letters and spaces go through
    // unchanged, while "..", a name with a slash and an empty name give an empty path, so a name
    // cannot climb out of the root.
    const Case bundles[] = {
        {root, "M1_1_Cube", RuntimePlatform::Android, root + "/M1_1_Cube/M1_1_Cube_Android.bundle3d"},
        {root, "M1_1_Cube", RuntimePlatform::IPhonePlayer, root + "/M1_1_Cube/M1_1_Cube_iOS.bundle3d"},
        {root, "M1_1_Cube", RuntimePlatform::Other, root + "/M1_1_Cube/M1_1_Cube_Android.bundle3d"},
        {root, "บทที่ 1", RuntimePlatform::Android, root + "/บทที่ 1/บทที่ 1_Android.bundle3d"},
        {std::nullopt, "M1_1_Cube", RuntimePlatform::Android, ""},
        {std::string(), "M1_1_Cube", RuntimePlatform::Android, ""},
        {root, "..", RuntimePlatform::Android, ""},
        {root, "../x", RuntimePlatform::Android, ""},
        {root, "", RuntimePlatform::Android, ""},
    };
    for (const Case& c : bundles)
        EXPECT_EQ(vantrel::ObjectManagerVDO::BundlePath(c.root, c.assetName, c.platform), c.expected) << c.assetName;

    struct VideoCase {
        std::string url;
        std::string expected;
    };
    const VideoCase videos[] = {
        {"https://host/a/VDO/intro.mp4", root + "/Cube/VDO/intro.mp4"},
        {"intro.mp4", root + "/Cube/VDO/intro.mp4"},
        {"", ""},
        {"a/.", ""},
        {"a/..", ""},
        {"a\\..\\b.mp4", ""},
        {std::string("a/b\0c.mp4", 9), ""},
    };
    for (const VideoCase& v : videos)
        EXPECT_EQ(vantrel::ObjectManagerVDO::VideoPath(root, "Cube", v.url), v.expected) << v.url;
}

TEST_F(ObjectManagerVDOTest, content_placed_in_the_scene_is_hidden_by_a_first_report_out_of_view)
{
    // `isHasContent` and the references are set in the scene and no bundle is written, so nothing
    // is loaded in this test.
    ar.Marker({"S", "Placed", R"("isVDO": true, "isHasContent": true, "content": "MarkerS/OnMarker/Placed",
                                 "vdoManager": "MarkerS/OnMarker/Placed")",
               R"({"name": "Placed", "components": [{"type": "CountingManager"}]})"});
    ar.Start();
    ASSERT_TRUE(ar.Shown("MarkerS/OnMarker/Placed"));
    ar.Lost("S");
    EXPECT_FALSE(ar.Shown("MarkerS/OnMarker/Placed"));
    // The content is reset and put on standby without `Play`. It does not lock either, as no find
    // had shown it yet.
    EXPECT_EQ(CountingManager::calls, (std::vector<std::string>{"Reset(false)", "ResetToStandby"}));
    EXPECT_FALSE(SystemLock::isLock);
    ar.Found("S");
    EXPECT_TRUE(ar.Shown("MarkerS/OnMarker/Placed"));
}

TEST_F(ObjectManagerVDOTest, a_load_that_ends_after_its_marker_was_lost_still_shows_the_content)
{
    TwoMarkers();
    ar.Found("A");
    ar.Lost("A");
    // The loss during the load hides the overlay but does not stop the load, which runs to its end
    // here.
    ASSERT_TRUE(ar.Loaded("A"));
    EXPECT_TRUE(Content("A").activeSelf());
    // The loss came before there was anything to lock, so the content ends up shown, unlocked and
    // ready, and it takes another find and loss to lock it.
    EXPECT_TRUE(ar.Manager("A").isLockReady);
    EXPECT_EQ(ar.Hub().imageTarget.Get(), &ar.Object("MarkerA"));
    // The next loss locks it.
    ar.Found("A");
    ar.Lost("A");
    EXPECT_TRUE(SystemLock::isLock);
}

TEST_F(ObjectManagerVDOTest, a_lock_by_button_keeps_the_layers_of_content_marked_so_and_keeps_it_lock_ready)
{
    ar.Bundle("Keep", ContentTemplate("Keep"));
    ar.Marker({"K", "Keep", R"("isNotContentLock": true)"});
    ar.Start();
    ar.Found("K");
    ASSERT_TRUE(ar.Loaded("K"));
    engine::GameObject& keep = *ar.Manager("K").content;
    // Locks while the marker is still in view, through the hub and not through a loss.
    ar.Hub().LockObjectNow();
    EXPECT_TRUE(SystemLock::isLock);
    EXPECT_EQ(keep.transform().parent(), &ar.Object("LockCamera/OnLock").transform());
    // With `isNotContentLock` the objects keep their own layers, 5 and 0, where a usual lock would
    // have put both on 8.
    EXPECT_EQ(ar.Object(keep.Path() + "/Body/Hidden").layer, 5);
    EXPECT_EQ(ar.Object(keep.Path() + "/Body").layer, 0);
    // A loss would have cleared this; a lock by button leaves it set.
    EXPECT_TRUE(ar.Manager("K").isLockReady);
    // ClearLockObject from an activity's end unlocks without raising the reset requests.
    ar.Hub().ClearLockObject();
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(keep.activeSelf());
    // The unlock leaves the layers alone too. A usual close would have written 0 here.
    EXPECT_EQ(ar.Object(keep.Path() + "/Body/Hidden").layer, 5);
    // `ClearLock` sets this request to true, so a false value tells the two ways of unlocking
    // apart.
    EXPECT_FALSE(vantrel::ScriptAnswerBtn::resetAnswer_4);
}

TEST_F(ObjectManagerVDOTest, with_one_slice_a_frame_the_overlay_shows_every_step_of_the_opening)
{
    ar.Bundle("CubeA", ContentTemplate("CubeA"));
    const auto size = static_cast<double>(fs::file_size(ar.contentRoot / "CubeA/CubeA_Android.bundle3d"));
    // Three slices: the last one ends the file.
    const auto slice = static_cast<uint64_t>(size / 3) + 1;
    ar.Marker({"A", "CubeA", ""});
    ar.Start({{"bundle.slice", std::to_string(slice)}});
    // The overlay's percentage is the share of the file read, weighted 0.2, as a whole number; the
    // object's load starts from the last share seen.
    auto percent = [&](int slices) {
        // The cap keeps the share at 1 or less. For 1000 bytes and slices of 334 the texts show
        // 0%, 7% (6.68) and 13% (13.36).
        double read = std::min(size, static_cast<double>(slices * slice));
        return std::to_string(engine::RoundHalfAway(read / size * 0.2 * 100.0)) + "%";
    };
    // The third slice has no text of its own: the frame that ends the file already says
    // "Initializing.", still with the share after two slices, not 20%.
    const std::vector<std::string> expected{"Preparing.\n" + percent(0), "Preparing.\n" + percent(1),
                                            "Preparing.\n" + percent(2), "Initializing.\n" + percent(2)};
    // Equal percentages would let a skipped step go unnoticed, so the test stops here instead of
    // passing for the wrong reason.
    ASSERT_NE(percent(1), percent(2)) << "the file is too small to tell the steps apart";

    auto& text = *ar.Object("MarkerA/Load/Text").GetComponent<engine::Text>();
    std::vector<std::string> seen;
    ar.Found("A");
    // The find itself writes the first text, before a frame has run; after that the loop takes one
    // text a frame, so a repeated or skipped step breaks the comparison.
    seen.push_back(text.text);
    while (seen.size() < expected.size()) {
        ar.harness->Frames(1);
        seen.push_back(text.text);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(ar.Loaded("A"));
}

TEST_F(ObjectManagerVDOTest, a_refused_bundle_logs_the_refusal_alone)
{
    // The bundle itself can be read; it is the type of a component in its template that gets it
    // refused.
    ar.Bundle("CubeA", ContentTemplate("CubeA", R"({"type": "SystemLock"})"));
    ar.Marker({"A", "CubeA", ""});
    ar.Start();
    // Remembers the log's length, so messages from starting the scene are not counted.
    const size_t before = ar.harness->log.entries.size();
    ar.Found("A");
    ar.harness->Frames(10);
    EXPECT_FALSE(ar.Manager("A").isHasContent);
    std::vector<std::string> lines;
    for (size_t i = before; i < ar.harness->log.entries.size(); ++i)
        if (ar.harness->log.entries[i].level != engine::LogLevel::Info)
            lines.push_back(ar.harness->log.entries[i].text);
    // The refusal must be the only line above info level, with no second message about the content
    // that did not arrive. That one line has to name both the file and the type.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("CubeA_Android.bundle3d"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("type 'SystemLock' is not allowed in content bundles"), std::string::npos) << lines[0];
}

TEST_F(ObjectManagerVDOTest, a_video_url_with_slashes_loads_and_plays_the_file_of_its_last_piece_from_the_VDO_folder)
{
    // The player paths start at the bundle's own root, and the two urls cover an address with
    // slashes and a bare file name.
    ar.Bundle("Movie", R"({"name": "Movie", "components": [{"type": "ListingManager", "players": ["Movie/Screen", "Movie/Local"]}],
      "children": [{"name": "Screen", "components": [{"type": "VideoPlayer", "url": "http://host/x/ตอนที่ 1.mp4"}]},
                   {"name": "Local", "components": [{"type": "VideoPlayer", "url": "intro.mp4"}]}]})");
    ar.Marker({"M", "Movie", ""});
    ar.Start();
    ar.Found("M");
    ASSERT_TRUE(ar.Loaded("M"));
    engine::GameObject& movie = *ar.Manager("M").content;
    const fs::path videos = ar.contentRoot / "Movie" / "VDO";
    // Both urls have been rewritten by the time the load ends. The address keeps just its last
    // piece, the bare name stays as it was, and both now point into the content's VDO folder.
    EXPECT_EQ(movie.transform().Find("Screen")->gameObject().GetComponent<engine::VideoPlayer>()->url,
              (videos / "ตอนที่ 1.mp4").string());
    EXPECT_EQ(movie.transform().Find("Local")->gameObject().GetComponent<engine::VideoPlayer>()->url,
              (videos / "intro.mp4").string());
}
