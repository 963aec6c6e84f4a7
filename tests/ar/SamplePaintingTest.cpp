// The sample's painting (grade 3, volume 2) from its real bundle on the sample's AR screen: the
// dots are painted through the AR camera while the marker is tracked, the locked painting (drawn by
// the lock camera, far from the AR camera's view) takes no marks, and a capture reaches the phone
// gallery and the thumbnail list.
#include "activities/lessons/PaintGM.hpp"
#include "activities/lessons/PictureGallery.hpp"
#include "app/SceneManager.hpp"
#include "ar/ObjectManagerVDO.hpp"
#include "ar/SystemLock.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"
#include "platform/tracking/tracking.hpp"
#include "platform/ui/ui.hpp"

#include "../support/SampleFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kVolume = fs::path("Math_M3") / "AR_M3_2";
// Both copies of the painting carry the same object name, so only the parent path tells the one on
// the marker from the one on the lock stage. A test picks its copy by adding a child path to one
// of these prefixes.
const std::string kTracked = "MarkerPaint/onMarker/M3_2_Paint (Clone)";
const std::string kLocked = "LockStage/ModelPos/onLock/M3_2_Paint (Clone)";

class SamplePainting : public testing_support::SampleTest<> {
protected:
    void SetUp() override
    {
        StartOn(kVolume, {{"clock", "2027-01-01T10:00:00Z"}});
        // The content root has to be known before the AR scene is loaded, because the marker's
        // bundle is looked for below it.
        vantrel::SceneManager::AR_LocalPath = volumeFolder.string();
        ASSERT_TRUE(engine->LoadSceneNow("AR_M3_2").ok());
        Step();
        ASSERT_TRUE(engine->tracking().Inject("MarkerPaint", TrackingStatus::TRACKED).ok());
        auto* manager = At("MarkerPaint").GetComponent<vantrel::ObjectManagerVDO>();
        // The bundle may take more than one frame to arrive, so the test waits for the manager's
        // flag; the watchdog turns a load that does not finish into a failure.
        ASSERT_TRUE(engine->RunUntil([&] { return manager->isHasContent; }, testing_support::kSampleWatchdog));
        Step();
    }

    GameObject& At(const std::string& path)
    {
        GameObject* object = Object(path);
        if (!object)
            throw std::runtime_error("no object " + path);
        return *object;
    }
    void Tap(Vec2 at)
    {
        // Press and release are queued in separate frames, so that the game sees a full click
        // rather than both changes at once.
        engine->input().QueueMouse(0, true, at);
        Step();
        engine->input().QueueMouse(0, false, at);
        Step();
    }
    Vec2 SeenBy(const Camera& camera, const std::string& path)
    {
        Vec3 p = camera.WorldToScreenPoint(At(path).transform().position());
        return {p.x, p.y};
    }
    int Marks(const std::string& root)
    {
        // Marks are the direct children of the painting that carry ScriptClearPage. A child
        // already due to be destroyed can still be in the list, so it is left out of the count.
        int count = 0;
        for (const auto& child : At(root).children())
            count += child->GetComponent<vantrel::ScriptClearPage>() && !child->destroyPending();
        return count;
    }
};

} // namespace

TEST_F(SamplePainting, the_dots_are_painted_while_tracked_and_a_capture_reaches_the_gallery)
{
    const Camera& arCamera = *Camera::main();
    for (int n : {1, 2, 3}) {
        Vec2 at = SeenBy(arCamera, kTracked + "/Dots/Dot" + std::to_string(n));
        ASSERT_TRUE(Screen::size().Contains(at.x, at.y)) << n;
        Tap(at);
    }
    EXPECT_EQ(Marks(kTracked), 3);
    // Three dots in a row are joined by two lines, one fewer than the marks.
    EXPECT_EQ(At(kTracked + "/Lines").transform().childCount(), 2);

    ASSERT_TRUE(At(kTracked + "/UI/Can1/Capture").GetComponent<Button>()->Press());
    Step();
    EXPECT_EQ(Gallery::Pictures(dataRoot / "gallery").size(), 1u);
    EXPECT_EQ(At(kTracked + "/UI/Panel/ScrollView/Viewport/List").transform().childCount(), 1);
    EXPECT_EQ(vantrel::TakeScreenShot::I, 1);
}

TEST_F(SamplePainting, the_locked_painting_lies_beyond_the_ar_cameras_ray_and_takes_no_marks)
{
    ASSERT_TRUE(engine->tracking().Inject("MarkerPaint", TrackingStatus::NO_POSE).ok());
    Step();
    ASSERT_TRUE(vantrel::SystemLock::isLock);
    // The points are taken through the lock camera, which is where the pupil sees the dots. The
    // check that they lie on the screen shows that the zero counts below do not come from taps
    // beside it.
    const Camera& lockCamera = *At("LockStage/CamPos/LockCamera").GetComponent<Camera>();
    for (int n : {1, 2}) {
        Vec2 at = SeenBy(lockCamera, kLocked + "/Dots/Dot" + std::to_string(n));
        ASSERT_TRUE(Screen::size().Contains(at.x, at.y)) << n;
        Tap(at);
    }
    EXPECT_EQ(Marks(kLocked), 0);
    EXPECT_EQ(At(kLocked + "/Lines").transform().childCount(), 0);
}
