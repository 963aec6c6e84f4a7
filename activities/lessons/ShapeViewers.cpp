#include "activities/lessons/ShapeViewers.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/text.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/screen.hpp"

namespace vantrel {



// ---- Camera overlay ----------------------------------------------------------------------------

void CameraOverlay::Start()
{
    // The engine's render textures always carry a depth buffer for what their cameras draw.
    ShpaeCamera->targetTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height());
    overlayImage->texture = ShpaeCamera->targetTexture;
}

// ---- Rotation resets ---------------------------------------------------------------------------

void ScriptResetRotation::Start() { CheckResetRotate = false; }

void ScriptResetRotation::Update()
{
    if (CheckResetRotate)
        ResetRotation();
}

void ScriptResetRotation::ResetRotation()
{
    transform().SetRotation(engine::Quat::Identity());
    CheckResetRotate = false;
}

void ScriptResetRotation::playanim() { ScriptReplayAnim::playanim = true; }

void ScriptResetRotation::Describe(engine::TypeBuilder<ScriptResetRotation>& t)
{
    t.Op(VANTREL_MEMBER(ScriptResetRotation, ResetRotation)).Op(VANTREL_MEMBER(ScriptResetRotation, playanim));
}

void ScriptResetAnimrotate::Start() { CheckResetRotate = false; }

void ScriptResetAnimrotate::Update()
{
    if (CheckResetRotate)
        ResetRotation();
}

void ScriptResetAnimrotate::ResetRotation()
{
    transform().SetRotation(engine::Quat::Identity());
    CheckResetRotate = false;
}

void ScriptResetAnimrotate::Describe(engine::TypeBuilder<ScriptResetAnimrotate>& t)
{
    t.Op(VANTREL_MEMBER(ScriptResetAnimrotate, ResetRotation));
}

// ---- Replay ------------------------------------------------------------------------------------

void ScriptReplayAnim::Start()
{
    // A replay asked for before the start is not dropped: it plays on the first frame.
    Anim = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
}

void ScriptReplayAnim::Update()
{
    if (!playanim)
        return;
    // One-shots count as playing, so a request while the last replay's sound goes on is dropped.
    if (!audioSource->isPlaying())
        Replay();
    playanim = false;
}

void ScriptReplayAnim::Replay()
{
    ScriptResetRotation::CheckResetRotate = true;
    Anim->SetTrigger("reanim");
    sound();
}

void ScriptReplayAnim::sound() { audioSource->PlayOneShot(otherClip); }

void ScriptReplayAnim::Describe(engine::TypeBuilder<ScriptReplayAnim>& t)
{
    t.Field(VANTREL_MEMBER(ScriptReplayAnim, Anim))
        .Field(VANTREL_MEMBER(ScriptReplayAnim, otherClip))
        .Field(VANTREL_MEMBER(ScriptReplayAnim, audioSource))
        .Op(VANTREL_MEMBER(ScriptReplayAnim, Replay))
        .Op(VANTREL_MEMBER(ScriptReplayAnim, sound));
}

// ---- Turning box -------------------------------------------------------------------------------

void ScriptRotateBox::Start() { CheckResetRotate = false; }

void ScriptRotateBox::RotateModel()
{
    CheckResetRotate = true;
    transform().Rotate(engine::Vec3{0, 1, 0}, kDegreesPerSecond * engine::Time::deltaTime());
}

void ScriptRotateBox::stoprotate() { CheckResetRotate = false; }

void ScriptRotateBox::Update()
{
    if (CheckResetRotate)
        RotateModel();
    // The test looks at one frame's angle only: a frame long enough to carry the angle from below
    // 357 past 360 misses it, and the turn goes on for another round.
    if (transform().eulerAngles().y > kStopAbove) {
        CheckResetRotate = false;
        transform().Rotate(engine::Vec3{0, 1, 0}, kLastStep);
    }
    engine::Debug::Log(engine::FloatText(transform().eulerAngles().y));
}

void ScriptRotateBox::Describe(engine::TypeBuilder<ScriptRotateBox>& t)
{
    t.Op(VANTREL_MEMBER(ScriptRotateBox, RotateModel)).Op(VANTREL_MEMBER(ScriptRotateBox, stoprotate));
}

VANTREL_CONTENT_COMPONENT(ScripCamShowShape)
VANTREL_CONTENT_COMPONENT(ScriptCamShowAnimrotate)
VANTREL_CONTENT_COMPONENT(ScriptCameraShowShape)
VANTREL_CONTENT_COMPONENT(ScriptCamshow3D)
VANTREL_CONTENT_COMPONENT(ScriptResetRotation)
VANTREL_CONTENT_COMPONENT(ScriptResetAnimrotate)
VANTREL_CONTENT_COMPONENT(ScriptReplayAnim)
VANTREL_CONTENT_COMPONENT(ScriptRotateBox)

} // namespace vantrel
