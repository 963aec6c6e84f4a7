// The AR screen's hub on its own: the transport buttons, the reset of the camera pivot and a close
// with no marker recorded.
#include "ArScene.hpp"

#include "activities/clock/CircleSilde.hpp"
#include "activities/lessons/ScriptCheckAnswe3D.hpp"
#include "media/MultimediaManager.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using vantrel::SystemLock;

namespace {

// Records each transport call by name and in order instead of playing anything, so a test can
// compare the whole sequence. The argument of Reset is not recorded.
class TransportManager : public vantrel::MultimediaManager {
public:
    std::vector<std::string> calls;
    void Play() override { calls.push_back("Play"); }
    void Stop() override { calls.push_back("Stop"); }
    void Reset(bool) override { calls.push_back("Reset"); }
};
VANTREL_COMPONENT(TransportManager)

} // namespace

TEST(SystemLock, the_present_manager_drives_the_transport_buttons)
{
    ArScene ar;
    ar.Start();
    engine::GameObject* media = ar.harness->engine->CreateGameObject("Media");
    auto* manager = media->AddComponent<TransportManager>();
    SystemLock& hub = ar.Hub();

    hub.SetPresentVDO(manager, true);
    EXPECT_EQ(SystemLock::vdoManagerNow.Get(), manager);
    EXPECT_FALSE(ar.Shown("Canvas/Play"));
    for (const char* shown : {"Canvas/Pause", "Canvas/Stop", "Canvas/ReModel"})
        EXPECT_TRUE(ar.Shown(shown)) << shown;
    hub.PauseButtonClicked();
    EXPECT_TRUE(ar.Shown("Canvas/Play"));
    EXPECT_FALSE(ar.Shown("Canvas/Pause"));
    hub.StopButtonClicked();
    // The Play entry comes from SetPresentVDO, as no play button has been pressed yet. The list is
    // compared whole, so a repeated or reordered call fails as well.
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"Play", "Stop", "Reset"}));

    // A press while the manager's object is hidden changes only the buttons.
    media->SetActive(false);
    hub.PlayButtonClicked();
    EXPECT_TRUE(ar.Shown("Canvas/Pause"));
    EXPECT_EQ(manager->calls.size(), 3u);

    // Without the buttons: the play request still goes out, and all four are hidden.
    media->SetActive(true);
    hub.SetPresentVDO(manager, false);
    // This is a fourth entry: the count stood at three after the press with the object hidden.
    EXPECT_EQ(manager->calls.back(), "Play");
    for (const char* hidden : {"Canvas/Play", "Canvas/Pause", "Canvas/Stop", "Canvas/ReModel"})
        EXPECT_FALSE(ar.Shown(hidden)) << hidden;
}

TEST(SystemLock, the_two_reset_operations_put_the_camera_pivot_back)
{
    struct Case {
        // The operation under test is held as a member pointer, so one loop body serves both. They
        // differ in the pitch they leave: 10 degrees for ResetModel, 0 for ResetModel2.
        void (SystemLock::*reset)();
        float pitch;
    };
    for (const Case& c : {Case{&SystemLock::ResetModel, 10}, Case{&SystemLock::ResetModel2, 0}}) {
        // Each case gets a new scene, so the second cannot pass on the pose the first one left.
        ArScene ar;
        ar.Start();
        (ar.Hub().*c.reset)();
        const engine::Transform& pivot = ar.Object("CamPos").transform();
        EXPECT_NEAR(pivot.localPosition().y, 1.5f, 1e-5);
        EXPECT_NEAR(pivot.localPosition().x, 0, 1e-5);
        EXPECT_NEAR(pivot.localScale().z, 1, 1e-5);
        EXPECT_NEAR(pivot.localEulerAngles().x, c.pitch, 1e-3);
    }
}

TEST(SystemLock, close_with_no_marker_recorded_hides_its_buttons_and_raises_every_reset_request)
{
    ArScene ar;
    ar.Start();
    // Both buttons are shown by hand first; otherwise finding them hidden afterwards would prove
    // nothing about ClearLock.
    ar.Object("Canvas/Close").SetActive(true);
    ar.Object("Canvas/Reset").SetActive(true);
    ar.Hub().ClearLock();
    EXPECT_FALSE(ar.Shown("Canvas/Close"));
    EXPECT_FALSE(ar.Shown("Canvas/Reset"));
    EXPECT_TRUE(vantrel::CircleSilde::CheckCircleRotate_1);
    EXPECT_TRUE(vantrel::ScriptCheckAnswe3D::ResetM128);
    // ClearLockObject alone raises none.
    vantrel::ScriptCheckAnswe3D::ResetM128 = false;
    // The flag is static and ClearLock has just raised it, so it had to be lowered before this
    // call for the check to say anything.
    ar.Hub().ClearLockObject();
    EXPECT_FALSE(vantrel::ScriptCheckAnswe3D::ResetM128);
}
