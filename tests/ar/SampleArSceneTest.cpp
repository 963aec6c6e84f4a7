// The sample's AR scene of grade 1, volume 1, driven as a pupil uses it: the volume's play button
// opens the scene on the downloaded content, markers are found and lost, contents load from the
// sample's real bundles, lock, are adjusted and closed.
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
#include "app/SceneManager.hpp"
#include "app/SystemLanguage.hpp"
#include "ar/ObjectManagerVDO.hpp"
#include "ar/SystemLock.hpp"
#include "content/LoadFile.hpp"
#include "media/ChangeSound.hpp"
#include "media/InteractiveLabel.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/media/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/tracking/tracking.hpp"
#include "platform/ui/ui.hpp"
#include "services/LikeSystem.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"
#include "../support/SampleFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace vantrel;
namespace fs = std::filesystem;

namespace {

using testing_support::kSampleProject;
using testing_support::kSampleWatchdog;

// A relative path, used in two ways: StartOn takes it as the volume to run on, and the bundle test
// joins it below kSampleProject / "content" to open the files directly.
const fs::path kVolume = fs::path("Math_M1") / "AR_M1_1";

// Compares the squared distance, so 1e-6 means a tolerance of 0.001 units. An error of 0.0005 on
// one axis gives 2.5e-7 and passes; 0.002 gives 4e-6 and fails. Angles are compared as plain
// numbers too, so 360 and 0 count as different.
bool Near(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-6f; }

::testing::AssertionResult PoseIs(const char*, const char*, Vec3 actual, Vec3 expected)
{
    // EXPECT_PRED_FORMAT2 also passes the source text of both arguments; they stay unnamed here,
    // and a failure prints just the two vectors.
    if (Near(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Every layer of a tree, inactive objects included.
void Layers(const GameObject& object, std::vector<int>& out)
{
    // Appends in tree order, parent before children, and never empties the vector, so a caller
    // that reads the layers twice has to clear it in between.
    out.push_back(object.layer);
    for (const auto& child : object.children())
        Layers(*child, out);
}

// Starts the app on the volume but does not open the AR scene. A test calls OpenFromVolumeMenu
// first, because Manager and Hub look up objects of that scene, and then drives markers with
// Found, Lost and Show and buttons with Press.
class SampleArScene : public testing_support::SampleTest<> {
protected:
    void SetUp() override
    {
        // Small slices make a load span several frames, as a large bundle does on a phone.
        auto settings = testing_support::NoServers();
        // The overlay test relies on this: it loses and finds the cube again while the load is
        // still running, which needs a load that lasts longer than those few frames.
        settings["bundle.slice"] = "256";
        StartOn(kVolume, std::move(settings));
    }

    fs::path ContentRoot() const { return volumeFolder; }

    // Opens the AR scene as the volume menu's play button does.
    void OpenFromVolumeMenu() { PlayFromVolumeMenu("ม1เล่ม1", "AR_M1_1"); }

    // Dereferences without a check, so the marker must exist in the open scene and carry the
    // component.
    ObjectManagerVDO& Manager(const std::string& marker) { return *Object(marker)->GetComponent<ObjectManagerVDO>(); }
    // The static is dereferenced unchecked as well; the scene test asserts that it is set before
    // its first use of Hub.
    SystemLock& Hub() { return *SystemLock::systemLock; }

    // Injects the status and runs one frame, so the scene has had a chance to react when this
    // returns. A failed ASSERT leaves only this function: the frame is skipped and the calling
    // test carries on.
    void Report(const std::string& marker, TrackingStatus status)
    {
        ASSERT_TRUE(engine->tracking().Inject(marker, status).ok());
        Step();
    }
    void Found(const std::string& marker) { Report(marker, TrackingStatus::TRACKED); }
    void Lost(const std::string& marker) { Report(marker, TrackingStatus::NO_POSE); }

    // Runs frames until the marker's load has ended (with or without content).
    void AwaitLoad(const std::string& marker)
    {
        ObjectManagerVDO& manager = Manager(marker);
        // Ends on content, on a logged failure or after kSampleWatchdog frames, and does not say
        // which. The caller has to check isHasContent itself, as Show and the broken bundle test
        // do.
        for (int i = 0; i < kSampleWatchdog && !manager.isHasContent && !LoadFailed(marker); ++i)
            Step();
    }
    bool LoadFailed(const std::string& marker) const
    {
        // A failed load is recognised by the bundle's path in a log message that starts with this
        // wording. If the wording changes, a broken bundle goes unnoticed and AwaitLoad steps on
        // to its frame limit.
        return log.Contains("AssetBundle '" + Object(marker)->GetComponent<ObjectManagerVDO>()->localFile + "'");
    }
    // Finds the marker and waits until its content is loaded and shown.
    void Show(const std::string& marker)
    {
        Found(marker);
        AwaitLoad(marker);
        ASSERT_TRUE(Manager(marker).isHasContent) << marker << testing::PrintToString(log.Texts());
    }
    void Press(const std::string& path)
    {
        GameObject* object = Object(path);
        ASSERT_NE(object, nullptr) << path;
        // Press calls the button component directly and not through a screen position, so
        // visibility has to be checked here. Unlike Shown, this check takes inactive parents into
        // account.
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is not shown";
        ASSERT_TRUE(object->GetComponent<Button>()->Press()) << path;
        Step();
    }
    // Reads the object's own flag, so a control below an inactive parent still counts as shown.
    bool Shown(const std::string& path) const { return Object(path)->activeSelf(); }
    // Tells whether the marker's tracking component is switched on, not whether the marker is in
    // view at the moment.
    bool Tracking(const std::string& marker) const { return Object(marker)->GetComponent<ImageTargetBehaviour>()->enabled(); }

    std::vector<bool> ResetRequests() const
    {
        // These static flags are how closing asks the activities to start over. The tests compare
        // the list with ten trues, so a flag added here also changes the count they expect.
        return {CircleSilde::CheckCircleRotate_1, ScriptRotateneedleShort::CheckNeedleShot_1, RotateFollow::ResetNeedleLong,
                PaintGM::CheckReset_2, ScriptSelectButton::CheckResetM1_3, ScriptAnswerBtn::resetAnswer_4,
                ScriptSelectAnim::ResetAnmin_5, ScriptTheAnswers::ResetM126, ScriptYear63JtoMay::Recalendar7,
                ScriptCheckAnswe3D::ResetM128};
    }

    MemoryLogSink log;
};

TEST_F(SampleArScene, ThePlayButtonOfTheVolumeOpensTheSceneOnTheDownloadedContent)
{
    OpenFromVolumeMenu();
    ASSERT_TRUE(SceneManager::AR_LocalPath);
    EXPECT_EQ(fs::path(*SceneManager::AR_LocalPath), ContentRoot());
    for (const char* name : {"Cube", "Clock", "Calendar", "Broken"}) {
        std::string asset = std::string("M1_1_") + name;
        // For Cube this is M1_1_Cube/M1_1_Cube_Android.bundle3d below the content root. The broken
        // marker gets its path in the same way, as the path does not depend on whether the bundle
        // can be read.
        EXPECT_EQ(Manager(std::string("Marker") + name).localFile,
                  (ContentRoot() / asset / (asset + "_Android.bundle3d")).string());
    }
    ASSERT_TRUE(SystemLock::systemLock);
    SystemLock& hub = Hub();
    EXPECT_EQ(hub.arCam.Get(), Camera::main());
    EXPECT_EQ(hub.mainCam.Get(), hub.arCam.Get());
    // The two masks are complements. 256 is 1 << 8, layer 8 alone, and -257 is ~256, every layer
    // but 8. Moving content to layer 8 therefore takes it away from the AR camera and gives it to
    // the lock camera.
    EXPECT_EQ(hub.arCam->cullingMask, -257);
    EXPECT_EQ(hub.posCam->cullingMask, 256);
    EXPECT_FALSE(hub.canvasFull->enabled());
    EXPECT_FALSE(Shown("SystemLock/Close"));
    EXPECT_FALSE(Shown("SystemLock/Reset"));
    EXPECT_FALSE(Shown("SystemLock/PanelAdjustModel"));
    EXPECT_TRUE(Shown("CanvasTop/Back"));
    EXPECT_EQ(Manager("MarkerCube").modelPos.Get(), Object("LockStage/ModelPos"));
    EXPECT_EQ(Manager("MarkerCube").camPos.Get(), Object("LockStage/CamPos"));
    EXPECT_FALSE(log.Contains("Failed to set focus mode"));
}

TEST_F(SampleArScene, EverySampleBundleOpensAndHoldsTheTemplateItsMarkerLoads)
{
    struct Case {
        const char* name;
        bool valid;
    };
    for (const Case& c : {Case{"M1_1_Cube", true}, Case{"M1_1_Clock", true}, Case{"M1_1_Calendar", true},
                          Case{"M1_1_Broken", false}, Case{"M1_1_Shapes", true}, Case{"M1_1_Net", true}}) {
        SCOPED_TRACE(c.name);
        // Reads the sample project's own folder, with no scene open, so this checks the bundle
        // files apart from the markers that use them.
        fs::path file = kSampleProject / "content" / kVolume / c.name / (std::string(c.name) + "_Android.bundle3d");
        auto open = AssetBundle::LoadFromFileAsync(file.string());
        for (int i = 0; i < kSampleWatchdog && !open->isDone(); ++i)
            Step();
        ASSERT_TRUE(open->isDone());
        if (!c.valid) {
            // An unreadable bundle still completes its request; the failure shows in the empty
            // assetBundle, so isDone alone does not mean success.
            EXPECT_FALSE(open->assetBundle());
            continue;
        }
        ASSERT_TRUE(open->assetBundle());
        EXPECT_EQ(open->assetBundle()->GetAllAssetNames(), std::vector<std::string>{c.name});
        auto load = open->assetBundle()->LoadAssetAsync(c.name);
        // One frame is enough for the asset once the bundle is open, whereas opening the bundle is
        // given up to kSampleWatchdog frames.
        Step();
        ASSERT_TRUE(load->isDone());
        ASSERT_NE(load->asset(), nullptr);
        EXPECT_EQ(load->asset()->name, c.name);
        EXPECT_NE(load->asset()->GetComponent<MultimediaManager>(), nullptr);
    }
}

TEST_F(SampleArScene, AFoundMarkerLoadsItsContentWithTheOverlayTextsAndShowsItOnTheMarker)
{
    OpenFromVolumeMenu();
    ObjectManagerVDO& cube = Manager("MarkerCube");
    Text& text = *cube.loadingText;

    std::vector<std::string> texts;
    auto see = [&] {
        // Records a text only when it differs from the last one, so frames without progress add
        // nothing.
        if (texts.empty() || texts.back() != text.text)
            texts.push_back(text.text);
    };
    Found("MarkerCube");
    see();
    EXPECT_EQ(cube.loadStatus, "Preparing");
    EXPECT_FALSE(Shown("MarkerCube/canvasLoad")) << "the first find leaves the overlay as it is";
    // Losing and finding the marker again has to happen before the load ends, since it is the
    // second find during the load that turns the overlay on.
    Lost("MarkerCube");
    see();
    Found("MarkerCube");
    see();
    EXPECT_TRUE(Shown("MarkerCube/canvasLoad")) << "a find during the load shows the overlay";
    for (int i = 0; i < kSampleWatchdog && !cube.isHasContent; ++i) {
        Step();
        see();
    }
    ASSERT_TRUE(cube.isHasContent);
    // Each text is a phase and a whole percentage; none goes past 20 while preparing or 30 in all.
    ASSERT_GE(texts.size(), 3u);
    int last = -1;
    bool initializing = false;
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        // The cube has a video: pointing its player at the downloaded file writes this last.
        if (t == "Initialize.")
            continue;
        bool preparing = t.rfind("Preparing.\n", 0) == 0;
        // Stays true once the first initializing text is seen. A later preparing text then has
        // both flags set and fails the check two lines down.
        initializing = initializing || t.rfind("Initializing.\n", 0) == 0;
        ASSERT_TRUE(preparing || initializing);
        EXPECT_FALSE(preparing && initializing) << "preparing after initializing";
        // Both accepted prefixes contain the line break, so find succeeds here. stoi reads the
        // digits after it and ignores what follows them.
        int percent = std::stoi(t.substr(t.find('\n') + 1));
        EXPECT_LE(percent, preparing ? 20 : 30);
        // The percentage may not fall, even from one phase to the next. Starting last at -1 lets
        // the first text be 0.
        EXPECT_GE(percent, last);
        last = percent;
    }
    EXPECT_TRUE(initializing);
    // The progress value ends at 1 although the percentage shown never passes 30, so the text
    // cannot be used to tell that a load is complete.
    EXPECT_EQ(cube.sumProgress, 1.0f);
    EXPECT_FALSE(Shown("MarkerCube/canvasLoad"));

    GameObject& content = *cube.content;
    EXPECT_EQ(content.transform().parent(), &Object("MarkerCube/onMarker")->transform());
    EXPECT_TRUE(content.activeSelf());
    EXPECT_PRED_FORMAT2(PoseIs, content.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_PRED_FORMAT2(PoseIs, content.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_PRED_FORMAT2(PoseIs, content.transform().eulerAngles(), (Vec3{0, 45, 0}));
    // The cube has an inactive child and a label on layer 5, which makes it a useful case for the
    // lock test: the layer change has to reach hidden objects and replace layers other than 0.
    EXPECT_FALSE(content.transform().Find("Faces")->gameObject().activeSelf());
    EXPECT_EQ(content.transform().Find("Label")->gameObject().layer, 5);
    EXPECT_EQ(cube.vdoManager.Get(), content.GetComponent<MultimediaManager>());
    EXPECT_TRUE(log.Contains("Media Count ==> 1"));
    EXPECT_EQ(Hub().imageTarget.Get(), Object("MarkerCube"));
    EXPECT_EQ(Hub().onMarker.Get(), &Object("MarkerCube/onMarker")->transform());
    EXPECT_TRUE(Shown("LikeCanvas"));
    EXPECT_EQ(LikeSystem::ar_id, 1101);
    EXPECT_FALSE(SystemLock::isLock);
}

TEST_F(SampleArScene, ALostMarkerLocksItsContentBeforeTheLockCameraAndCloseReturnsIt)
{
    OpenFromVolumeMenu();
    Show("MarkerCube");
    GameObject& content = *Manager("MarkerCube").content;

    Lost("MarkerCube");
    EXPECT_TRUE(SystemLock::isLock);
    EXPECT_TRUE(SystemLock::lockNow);
    EXPECT_EQ(SystemLock::tempLock.Get(), &content);
    EXPECT_EQ(content.transform().parent(), &Object("LockStage/ModelPos/onLock")->transform());
    std::vector<int> layers;
    Layers(content, layers);
    // The expected list takes its length from the actual one, so this checks the values and not
    // how many objects the tree has.
    EXPECT_EQ(layers, std::vector<int>(layers.size(), 8)) << "inactive objects and other layers included";
    EXPECT_TRUE(Hub().posCam->Sees(content));
    EXPECT_FALSE(Hub().arCam->Sees(content));
    EXPECT_EQ(Hub().mainCam.Get(), Hub().posCam.Get());
    EXPECT_TRUE(Shown("SystemLock/Close"));
    EXPECT_TRUE(Shown("SystemLock/Reset"));
    EXPECT_FALSE(Shown("CanvasTop/Back"));
    EXPECT_FALSE(Shown("SystemLock/PanelAdjustModel")) << "the cube has no adjust panel";
    // The marker's tracking is off while its content stands on the lock stage, and Close has to
    // switch it on again.
    EXPECT_FALSE(Tracking("MarkerCube"));

    Press("SystemLock/Close");
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_EQ(content.transform().parent(), &Object("MarkerCube/onMarker")->transform());
    EXPECT_PRED_FORMAT2(PoseIs, content.transform().localEulerAngles(), (Vec3{0, 0, 0}));
    layers.clear();
    Layers(content, layers);
    // Close puts the whole tree on layer 0 and does not bring back earlier layers: the label that
    // was on 5 when first shown ends on 0 too.
    EXPECT_EQ(layers, std::vector<int>(layers.size(), 0));
    EXPECT_FALSE(content.activeSelf());
    EXPECT_TRUE(Tracking("MarkerCube"));
    EXPECT_EQ(Hub().mainCam.Get(), Hub().arCam.Get());
    EXPECT_FALSE(Shown("SystemLock/Close"));
    EXPECT_FALSE(Shown("SystemLock/Reset"));
    EXPECT_FALSE(Shown("LikeCanvas"));
    EXPECT_TRUE(Shown("CanvasTop/Back"));
    EXPECT_EQ(ResetRequests(), std::vector<bool>(10, true));
}

TEST_F(SampleArScene, TheClockLocksAsSoonAsItIsShownAndItsAdjustPanelMovesTurnsAndScalesIt)
{
    OpenFromVolumeMenu();
    Show("MarkerClock");
    GameObject& clock = *Manager("MarkerClock").content;
    // No Lost call comes before this: the clock locks while its marker is still tracked, unlike
    // the cube.
    ASSERT_TRUE(SystemLock::isLock);
    EXPECT_EQ(SystemLock::tempLock.Get(), &clock);
    EXPECT_TRUE(Shown("SystemLock/PanelAdjustModel"));
    Transform& t = clock.transform();

    // The scene's steps: 0.1 units, 15 degrees, a quarter of the scale.
    Press("SystemLock/PanelAdjustModel/MoveUp");
    Press("SystemLock/PanelAdjustModel/MoveRight");
    EXPECT_PRED_FORMAT2(PoseIs, t.localPosition(), (Vec3{0.1f, 0.1f, 0}));
    // The world position is kept because MoveLeft is checked in world space: from here the x value
    // must drop by 0.1 and nothing else may change.
    Vec3 world = t.position();
    Press("SystemLock/PanelAdjustModel/MoveLeft");
    EXPECT_PRED_FORMAT2(PoseIs, t.position(), (world + Vec3{-0.1f, 0, 0}));
    Press("SystemLock/PanelAdjustModel/MoveDown");
    EXPECT_PRED_FORMAT2(PoseIs, t.localPosition(), (Vec3{0, 0, 0}));
    Press("SystemLock/PanelAdjustModel/RotateRight");
    EXPECT_PRED_FORMAT2(PoseIs, t.localEulerAngles(), (Vec3{0, 15, 0}));
    // Turns back to 0 first, so that the next check sees the 15 degrees about x alone.
    Press("SystemLock/PanelAdjustModel/RotateLeft");
    Press("SystemLock/PanelAdjustModel/RotateUp");
    EXPECT_PRED_FORMAT2(PoseIs, t.localEulerAngles(), (Vec3{15, 0, 0}));
    Press("SystemLock/PanelAdjustModel/RotateDown");
    Press("SystemLock/PanelAdjustModel/ScaleUp");
    EXPECT_PRED_FORMAT2(PoseIs, t.localScale(), (Vec3{1.25f, 1.25f, 1.25f}));
    Press("SystemLock/PanelAdjustModel/ScaleDown");
    Press("SystemLock/PanelAdjustModel/ScaleDown");
    // The scale goes 1, 1.25, 1, 0.75, so the step is a fixed 0.25 and not a factor; multiplying
    // 1.25 by 0.75 twice would give about 0.70.
    EXPECT_PRED_FORMAT2(PoseIs, t.localScale(), (Vec3{0.75f, 0.75f, 0.75f}));

    // Each move and turn has been undone by its opposite by now, so the scale of 0.75 is what
    // Reset has to put right on the clock.
    Press("SystemLock/Reset");
    EXPECT_PRED_FORMAT2(PoseIs, t.localScale(), (Vec3{1, 1, 1}));
    EXPECT_PRED_FORMAT2(PoseIs, Object("LockStage/CamPos")->transform().localEulerAngles(), (Vec3{10, 0, 0}));

    Press("SystemLock/Close");
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(Shown("SystemLock/PanelAdjustModel"));
    // Called on the hub directly, since the panel is hidden after Close and Press would fail on a
    // button that is not shown.
    Hub().MoveUp();
    EXPECT_PRED_FORMAT2(PoseIs, t.localPosition(), (Vec3{0, 0, 0})) << "nothing locked, nothing adjusted";
}

TEST_F(SampleArScene, TheVideoOnlyCalendarLocksToTheFullScreenCanvasWhoseCloseControlUnlocksIt)
{
    // Set before the content loads, because the clip name expected below depends on the language.
    SystemLanguage::language = Language::Thailand;
    OpenFromVolumeMenu();
    Show("MarkerCalendar");
    GameObject& calendar = *Manager("MarkerCalendar").content;
    AudioSource& audio = *calendar.GetComponent<AudioSource>();
    ASSERT_TRUE(audio.clip);
    EXPECT_EQ(audio.clip->name, "calendar_th");
    EXPECT_GT(audio.clip->length, 0.4f);
    EXPECT_TRUE(audio.isPlaying()) << "shown content plays its sound";

    Lost("MarkerCalendar");
    EXPECT_TRUE(SystemLock::isLock);
    // A video-only content locks in another way than the cube: isLock is set but lockNow is not,
    // the full-screen canvas comes on, the content itself is hidden and the marker's tracking
    // stays on.
    EXPECT_FALSE(SystemLock::lockNow);
    EXPECT_TRUE(Hub().canvasFull->enabled());
    EXPECT_FALSE(calendar.activeSelf());
    EXPECT_TRUE(Tracking("MarkerCalendar"));

    Press("canvasFull/Close");
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_FALSE(Hub().canvasFull->enabled());
    EXPECT_FALSE(calendar.activeSelf());
    EXPECT_EQ(audio.calls().back().operation, "Stop");
    EXPECT_EQ(ResetRequests(), std::vector<bool>(10, true));
}

TEST_F(SampleArScene, CloseUnlocksTheContentThatLockedAlsoAfterAnotherMarkerWasFound)
{
    OpenFromVolumeMenu();
    Show("MarkerCube");
    Show("MarkerCalendar");
    // The hub now points at the calendar although the cube is still shown. Close therefore has to
    // go by the content that locked, held in tempLock, and not by the marker found last.
    ASSERT_EQ(Hub().imageTarget.Get(), Object("MarkerCalendar"));
    GameObject& cube = *Manager("MarkerCube").content;

    Lost("MarkerCube");
    ASSERT_EQ(SystemLock::tempLock.Get(), &cube);
    Press("SystemLock/Close");
    EXPECT_FALSE(SystemLock::isLock);
    EXPECT_EQ(cube.transform().parent(), &Object("MarkerCube/onMarker")->transform());
    EXPECT_TRUE(Tracking("MarkerCube"));
    EXPECT_EQ(cube.layer, 0);
}

TEST_F(SampleArScene, ABrokenBundleEndsItsLoadWithoutContentAndLaterFindsShowItsLastText)
{
    OpenFromVolumeMenu();
    ObjectManagerVDO& broken = Manager("MarkerBroken");
    Found("MarkerBroken");
    AwaitLoad("MarkerBroken");
    // Runs a few more frames after the failure, so that content turning up late would be caught.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(broken.isHasContent);
    EXPECT_FALSE(broken.content);
    std::string lastText = broken.loadingText->text;
    EXPECT_EQ(lastText.rfind("Preparing.\n", 0), 0u) << lastText;

    Lost("MarkerBroken");
    EXPECT_FALSE(Shown("MarkerBroken/canvasLoad"));
    Found("MarkerBroken");
    EXPECT_TRUE(Shown("MarkerBroken/canvasLoad"));
    // An unchanged text shows that finding the marker again brings back the overlay but writes no
    // new progress.
    EXPECT_EQ(broken.loadingText->text, lastText);
    EXPECT_FALSE(SystemLock::isLock);
}

} // namespace

// What the screen shows of locked 3D content comes from the lock camera: with that camera's mask
// emptied, the frame is the same whether the content is shown or hidden, so no other camera draws
// it. The content's own overlay canvases and callout labels are turned off: they are drawn over
// the cameras whichever camera places them.
TEST_F(SampleArScene, LockedContentIsDrawnByTheLockCameraAlone)
{
    OpenFromVolumeMenu();
    Show("MarkerCube");
    GameObject& content = *Manager("MarkerCube").content;
    Lost("MarkerCube");
    ASSERT_TRUE(SystemLock::isLock);
    for (auto* label : content.GetComponentsInChildren<InteractiveLabel>(true))
        label->SetEnabled(false);
    for (auto* canvas : content.GetComponentsInChildren<Canvas>(true))
        canvas->SetEnabled(false);
    // The pixels that differ between the frame with the content shown and the one with it hidden.
    auto drawnByContent = [&] {
        content.SetActive(true);
        Step();
        // Copied, because the next Step draws a new frame. The hidden frame can be held by
        // reference, as nothing is drawn before the comparison ends.
        std::vector<unsigned char> shown = engine->renderer().ScreenPixels().pixels();
        content.SetActive(false);
        Step();
        const std::vector<unsigned char>& hidden = engine->renderer().ScreenPixels().pixels();
        int differ = 0;
        // Steps through four bytes per pixel, so a pixel counts once however many of its channels
        // differ.
        for (size_t i = 0; i + 3 < shown.size(); i += 4)
            differ += !std::equal(&shown[i], &shown[i] + 4, &hidden[i]);
        return differ;
    };

    EXPECT_GT(drawnByContent(), 100) << "the lock camera draws the locked content";
    // Kept so that it can be restored: the last check needs the lock camera drawing again, this
    // time with the AR camera switched off.
    const int mask = Hub().posCam->cullingMask;
    Hub().posCam->cullingMask = 0;
    EXPECT_EQ(drawnByContent(), 0) << "another camera draws the locked content";
    Hub().posCam->cullingMask = mask;
    Hub().arCam->SetEnabled(false);
    EXPECT_GT(drawnByContent(), 100) << "the locked content needs the AR camera";
}
