// The small behaviours that the lessons' shape and animation viewers are built from: a camera
// overlay that shows a model camera's picture on a raw image, two rotation resets, a replay of an
// animation with its sound, and a box that turns once about its vertical axis.
//
// They talk through request flags, public static bools of their classes: the menus raise the two
// rotation requests, a control raises the replay request, and a replay raises a rotation request in
// turn. A flag is one per class, so the first active instance whose frame sees it consumes it.
#pragma once

#include "platform/core/statics.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

#include <memory>

namespace vantrel {

// A model camera drawn into a texture of the screen's size at the first start, shown on a raw image.
// The texture keeps that size for the component's life. The lesson contents name this behaviour four
// ways (the four registered names below), all one implementation.
class CameraOverlay : public engine::Component {
public:
    template <typename T>
    static void Describe(engine::TypeBuilder<T>& t)
    {
        t.Field(VANTREL_MEMBER(CameraOverlay, ShpaeCamera)).Field(VANTREL_MEMBER(CameraOverlay, overlayImage));
    }

    engine::Ref<engine::Camera> ShpaeCamera;
    engine::Ref<engine::RawImage> overlayImage;

    void Start() override;
};

class ScripCamShowShape final : public CameraOverlay {};
class ScriptCamShowAnimrotate final : public CameraOverlay {};
class ScriptCameraShowShape final : public CameraOverlay {};
class ScriptCamshow3D final : public CameraOverlay {};

// Puts its own object back into its initial orientation when the shape viewers' request is raised.
class ScriptResetRotation : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptResetRotation>& t);

    inline static bool CheckResetRotate = false;

    void ResetRotation();
    // Raises the replay request; bound to a control or an animation event of the content.
    void playanim();

    void Start() override;
    void Update() override;
};
VANTREL_STATIC(ScriptResetRotation, CheckResetRotate)

// The same for the animation viewer, with a request of its own.
class ScriptResetAnimrotate : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptResetAnimrotate>& t);

    inline static bool CheckResetRotate = false;

    void ResetRotation();

    void Start() override;
    void Update() override;
};
VANTREL_STATIC(ScriptResetAnimrotate, CheckResetRotate)

// Restarts an animation through its "reanim" trigger with a sound, and resets the shape viewer's
// orientation; a request that comes while the source still sounds is dropped.
class ScriptReplayAnim : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptReplayAnim>& t);

    inline static bool playanim = false;

    engine::Ref<engine::Animator> Anim;
    std::shared_ptr<engine::AudioClip> otherClip;
    engine::Ref<engine::AudioSource> audioSource;

    void Replay();
    void sound();

    void Start() override;
    void Update() override;
};
VANTREL_STATIC(ScriptReplayAnim, playanim)

// Turns its object about its local vertical axis at 60 degrees a second once a turn is asked for,
// until the first frame on which its y angle lies above 357 degrees; then it adds 3 degrees and stops.
class ScriptRotateBox : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptRotateBox>& t);

    // True while a turn is in progress.
    inline static bool CheckResetRotate = false;

    static constexpr float kDegreesPerSecond = 60;
    static constexpr float kStopAbove = 357;
    static constexpr float kLastStep = 3;

    void RotateModel();
    void stoprotate();

    void Start() override;
    void Update() override;
};
VANTREL_STATIC(ScriptRotateBox, CheckResetRotate)

} // namespace vantrel
