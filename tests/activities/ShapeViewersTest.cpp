// The viewers' small behaviours: the camera overlay under its four names, one request resetting one
// viewer, the replay dropped while its sound still plays, and the turning box's stop test, which a
// long frame can step over.
#include "activities/lessons/ShapeViewers.hpp"

#include "../support/ActivityFixture.hpp"

#include "platform/render/render_texture.hpp"

#include <cmath>

using testing_support::scene::Json;
using testing_support::scene::Obj;
using vantrel::ScriptReplayAnim;
using vantrel::ScriptResetRotation;
using vantrel::ScriptRotateBox;

namespace {

using ViewersTest = testing_support::ActivityTest;

const char* const kViewerController = R"({
  "parameters": [{"name": "reanim", "type": "trigger"}],
  "states": [{"name": "Idle"}, {"name": "Replay"}],
  "transitions": [{"from": "*", "to": "Replay", "conditions": [{"parameter": "reanim", "mode": "if"}]}]})";

float Yaw(const engine::GameObject& o) { return o.transform().eulerAngles().y; }

} // namespace

TEST_F(ViewersTest, the_four_camera_overlays_show_their_camera_on_a_screen_size_texture)
{
    Json roots = Json::array();
    for (const char* type : {"ScripCamShowShape", "ScriptCamShowAnimrotate", "ScriptCameraShowShape", "ScriptCamshow3D"}) {
        const std::string name = type;
        roots.push_back(Obj(name,
                            {{{"type", type}, {"ShpaeCamera", name + "/Camera"}, {"overlayImage", name + "/Canvas/Image"}}},
                            {Obj("Camera", {{{"type", "Camera"}}}),
                             Obj("Canvas", {{{"type", "Canvas"}}}, {Obj("Image", {{{"type", "RawImage"}}})})}));
    }
    Load(roots, 1.0 / 60.0, {{"screen", "320x480"}});
    for (const char* type : {"ScripCamShowShape", "ScriptCamShowAnimrotate", "ScriptCameraShowShape", "ScriptCamshow3D"}) {
        const std::string name = type;
        auto& camera = Get<engine::Camera>(name + "/Camera");
        ASSERT_NE(camera.targetTexture, nullptr) << name;
        EXPECT_EQ(camera.targetTexture->targetWidth(), 320) << name;
        EXPECT_EQ(camera.targetTexture->targetHeight(), 480) << name;
        EXPECT_EQ(Get<engine::RawImage>(name + "/Canvas/Image").texture, camera.targetTexture) << name;
    }
}

TEST_F(ViewersTest, one_rotation_request_resets_the_first_active_viewer_only)
{
    Load(Json::array({Obj("First", {{{"type", "ScriptResetRotation"}}}), Obj("Second", {{{"type", "ScriptResetRotation"}}})}));
    for (const char* name : {"First", "Second"})
        At(name)->transform().SetEulerAngles({0, 40, 0});
    ScriptResetRotation::CheckResetRotate = true;
    app->Frames(1);
    EXPECT_FALSE(ScriptResetRotation::CheckResetRotate);
    EXPECT_NEAR(Yaw(*At("First")), 0, 1e-3);
    EXPECT_NEAR(Yaw(*At("Second")), 40, 1e-3);

    // A request raised while no viewer is active waits for the next active one.
    SetShown("First", false);
    SetShown("Second", false);
    ScriptResetRotation::CheckResetRotate = true;
    app->Frames(1);
    EXPECT_TRUE(ScriptResetRotation::CheckResetRotate);
    SetShown("Second", true);
    app->Frames(1);
    EXPECT_FALSE(ScriptResetRotation::CheckResetRotate);
    EXPECT_NEAR(Yaw(*At("Second")), 0, 1e-3);
}

TEST_F(ViewersTest, a_replay_restarts_the_animation_with_its_sound_and_a_second_one_during_the_sound_is_dropped)
{
    Sound("beep.wav"); // 0.5 s
    project.File("assets/anim/Viewer.controller", kViewerController);
    Load(Json::array({
        Obj("Viewer", {{{"type", "ScriptResetRotation"}}},
            {Obj("Replay", {{{"type", "Animator"}, {"controller", "assets/anim/Viewer.controller"}},
                            {{"type", "AudioSource"}, {"playOnAwake", false}},
                            {{"type", "ScriptReplayAnim"}, {"otherClip", "assets/sounds/beep.wav"}},
                            testing_support::scene::ClickTo("Viewer", "ScriptResetRotation", "playanim")})}),
    }));
    At("Viewer")->transform().SetEulerAngles({0, 90, 0});
    auto& replay = Get<ScriptReplayAnim>("Viewer/Replay");
    auto& audio = Get<engine::AudioSource>("Viewer/Replay");
    auto& animator = Get<engine::Animator>("Viewer/Replay");
    ASSERT_TRUE(Get<engine::Button>("Viewer/Replay").Press());
    EXPECT_TRUE(ScriptReplayAnim::playanim);
    app->Frames(1);
    EXPECT_FALSE(ScriptReplayAnim::playanim);
    EXPECT_EQ(audio.oneShotsPlaying(), 1);
    app->Frames(1);
    EXPECT_EQ(animator.currentStateName(), "Replay");
    // The replay asked the shape viewer for its initial orientation.
    EXPECT_NEAR(Yaw(*At("Viewer")), 0, 1e-3);
    EXPECT_EQ(replay.Anim.Get(), &animator);

    // Within the clip's length the next request is consumed without a replay.
    ScriptReplayAnim::playanim = true;
    app->Frames(1);
    EXPECT_FALSE(ScriptReplayAnim::playanim);
    EXPECT_EQ(audio.oneShotsPlaying(), 1);
    EXPECT_EQ(audio.calls().size(), 1u);

    // Once the sound has ended a request replays again.
    app->Frames(30);
    ASSERT_FALSE(audio.isPlaying());
    ScriptReplayAnim::playanim = true;
    app->Frames(1);
    EXPECT_EQ(audio.calls().size(), 2u);
}

TEST_F(ViewersTest, the_turning_box_stops_just_past_a_full_turn_unless_a_long_frame_steps_over_the_test)
{
    struct Case {
        double frameTime;
        float startYaw;
        int frames;
        bool stillTurning;
        float yaw;
    } cases[] = {
        // One degree a frame from 350.5: the call turns to 351.5, frames reach 357.5, then 3 more
        // is 360.5.
        {1.0 / 60.0, 350.5f, 10, false, 0.5f},
        // 60 ms frames turn 3.6 degrees: 350 -> 353.6 -> 357.2, above 357, so 3 more is 0.2.
        {0.06, 350, 4, false, 0.2f},
        // 100 ms frames turn 6 degrees: the call turns to 356, the first frame to 362, which is 2,
        // without the angle ever lying above 357; it goes on for another round: 8, 14, 20, 26.
        {0.1, 350, 5, true, 26},
    };
    for (const auto& c : cases) {
        ScriptRotateBox::CheckResetRotate = false;
        Load(Json::array({Obj("Box", {{{"type", "ScriptRotateBox"}}})}), c.frameTime);
        engine::GameObject* box = At("Box");
        box->transform().SetEulerAngles({0, c.startYaw, 0});
        Call(Get<ScriptRotateBox>("Box"), "RotateModel");
        app->Frames(c.frames);
        EXPECT_EQ(ScriptRotateBox::CheckResetRotate, c.stillTurning) << c.frameTime;
        EXPECT_NEAR(std::fmod(Yaw(*box), 360.f), c.yaw, 1e-2) << c.frameTime;
        // The angle is written to the log every frame.
        EXPECT_TRUE(app->log.Contains(engine::FloatText(Yaw(*box)))) << c.frameTime;
        if (!c.stillTurning) {
            const float stopped = Yaw(*box);
            app->Frames(3);
            EXPECT_NEAR(Yaw(*box), stopped, 1e-3);
        }
        app.reset();
    }
}

TEST_F(ViewersTest, stoprotate_ends_a_turn_where_it_is)
{
    Load(Json::array({Obj("Box", {{{"type", "ScriptRotateBox"}}})}));
    auto& box = Get<ScriptRotateBox>("Box");
    Call(box, "RotateModel");
    app->Frames(30);
    Call(box, "stoprotate");
    const float stopped = Yaw(*At("Box"));
    EXPECT_NEAR(stopped, 31, 1e-2);
    app->Frames(10);
    EXPECT_NEAR(Yaw(*At("Box")), stopped, 1e-3);
}
