/*
 * Update reads the touches and passes their movement to OneFinger or TwoFingers, which turn the
 * model, slide the content or pitch the camera pivot, depending on the form and its flags.
 * LateUpdate then brings the pivot's pitch back inside the limits, after the frame's gesture has
 * been applied. The last computed turn or pan amounts stay in the public fields h and w.
 */
#include "ar/RotateWithDrag.hpp"

#include "platform/input/input.hpp"

namespace vantrel {

using namespace engine;

template <typename T>
void DragGesture::DescribeCommon(TypeBuilder<T>& t)
{
    t.Field(VANTREL_MEMBER(DragGesture, content))
        .Field(VANTREL_MEMBER(DragGesture, contentModel))
        .Field(VANTREL_MEMBER(DragGesture, contentCam))
        .Field(VANTREL_MEMBER(DragGesture, isDragWithTwoFinger))
        .Field(VANTREL_MEMBER(DragGesture, invertX))
        .Field(VANTREL_MEMBER(DragGesture, invertY))
        .Field(VANTREL_MEMBER(DragGesture, limitY_min))
        .Field(VANTREL_MEMBER(DragGesture, limitY_max))
        .Field(VANTREL_MEMBER(DragGesture, h))
        .Field(VANTREL_MEMBER(DragGesture, w))
        .Field(VANTREL_MEMBER(DragGesture, speedOneFingerDragX))
        .Field(VANTREL_MEMBER(DragGesture, speedTwoFingerDragX))
        .Field(VANTREL_MEMBER(DragGesture, speedTwoFingerDragY))
        .Field(VANTREL_MEMBER(DragGesture, isZoom))
        .Field(VANTREL_MEMBER(DragGesture, isDrag))
        .Op(VANTREL_MEMBER(DragGesture, OnUp));
}

void RotateWithDrag::Describe(TypeBuilder<RotateWithDrag>& t)
{
    DescribeCommon(t);
    t.Field(VANTREL_MEMBER(DragGesture, isLimitY))
        .Field(VANTREL_MEMBER(DragGesture, isTrackball))
        .Field(VANTREL_MEMBER(DragGesture, speedOneFingerDragY));
}

void RotateWithDrag1::Describe(TypeBuilder<RotateWithDrag1>& t) { DescribeCommon(t); }

void RotateWithDrag2::Describe(TypeBuilder<RotateWithDrag2>& t)
{
    DescribeCommon(t);
    t.Field(VANTREL_MEMBER(DragGesture, isLimitY))
        .Field(VANTREL_MEMBER(DragGesture, isTrackball))
        .Field(VANTREL_MEMBER(DragGesture, speedOneFingerDragY))
        .Field(VANTREL_MEMBER(DragGesture, deltaX))
        .Field(VANTREL_MEMBER(DragGesture, deltaY));
}

// Finds the camera pivot by name when the content did not assign one. The tilt form is left out
// because none of its steps touch the pivot.
void DragGesture::Start()
{
    if (form_ != Form::Tilt && !contentCam)
        contentCam = GameObject::Find("CamPos");
}

void DragGesture::Update()
{
    int count = Input::touchCount();
    if (count == 1) {
        Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Moved)
            OneFinger(touch.deltaPosition);
    } else if (count == 2 && isDragWithTwoFinger && form_ != Form::Tilt) {
        Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        // Both fingers must have moved in this frame; one resting finger means no pan and no
        // pitch.
        if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved)
            TwoFingers(a.deltaPosition, b.deltaPosition);
    }
}

void DragGesture::OneFinger(Vec2 d)
{
    switch (form_) {
    case Form::Yaw:
        // In this form h holds the horizontal turn, while the other forms keep that in w and use h
        // for the vertical one.
        h = speedOneFingerDragX * d.x;
        contentModel->transform().Rotate(Vec3{0, invertX ? h : -h, 0}, Space::World);
        return;
    case Form::Tilt:
        deltaX = d.x;
        deltaY = d.y;
        w = speedOneFingerDragX * d.x;
        h = speedOneFingerDragY * d.y;
        contentModel->transform().Rotate(Vec3{invertY ? -h : h, invertX ? w : -w, 0}, Space::World);
        return;
    case Form::Plain:
        break;
    }
    w = speedOneFingerDragX * d.x;
    // With two-finger dragging on, one finger only turns the model sideways, and pitching is left
    // to TwoFingers.
    if (isDragWithTwoFinger) {
        contentModel->transform().Rotate(Vec3{0, invertX ? w : -w, 0}, Space::World);
        return;
    }
    h = speedOneFingerDragY * d.y;
    // A trackball puts both turns on the model; otherwise the model takes the sideways turn and
    // the camera pivot the pitch.
    if (isTrackball) {
        contentModel->transform().Rotate(Vec3{invertY ? h : -h, invertX ? w : -w, 0}, Space::World);
        return;
    }
    contentModel->transform().Rotate(Vec3{0, invertX ? w : -w, 0}, Space::World);
    contentCam->transform().Rotate(Vec3{invertY ? h : -h, 0, 0}, Space::World);
}

void DragGesture::TwoFingers(Vec2 d0, Vec2 d1)
{
    // Averaging cancels opposite movements: deltas of 10 and -10 give 0, so a symmetric pinch does
    // not pan, while 10 and 6 give 8.
    Vec2 mean{(d0.x + d1.x) / 2, (d0.y + d1.y) / 2};
    h = speedTwoFingerDragY * mean.y;
    w = speedTwoFingerDragX * mean.x;
    content->transform().Translate(Vec3{w, 0, 0}, Space::World);
    float pitch = contentCam->transform().eulerAngles().x;
    // The pitch is tested before the turn, so one step can pass a limit; LimitPitch pulls it back
    // later in the frame where it applies.
    if (pitch >= limitY_min && pitch <= limitY_max)
        contentCam->transform().Rotate(Vec3{invertY ? h : -h, 0, 0}, Space::World);
}

void DragGesture::LateUpdate()
{
    if (form_ == Form::Yaw || (form_ == Form::Plain && isLimitY))
        LimitPitch();
}

void DragGesture::LimitPitch()
{
    Transform& pivot = contentCam->transform();
    // NOTE: the quaternion's x (between -1 and 1) is compared with a limit in degrees, as the
    // content was tuned with: with the usual minimum 0 it catches every pitch below the horizon.
    if (pivot.rotation().x < limitY_min)
        pivot.SetRotation(Quat::Euler(Vec3{limitY_min, 0, 0}));
    float pitch = pivot.eulerAngles().x;
    // The 0.1 degree margin keeps the pitch strictly inside the range that TwoFingers accepts.
    // With limits 0 and 90, a pitch of 95 becomes 89.9.
    if (pitch < limitY_min + 0.1f)
        pitch = limitY_min + 0.1f;
    else if (pitch > limitY_max - 0.1f)
        pitch = limitY_max - 0.1f;
    // Writing the whole angle set also zeroes the pivot's yaw and roll, so a turn given to it
    // about those axes does not last while the limit runs.
    pivot.SetEulerAngles(Vec3{pitch, 0, 0});
}

VANTREL_COMPONENT(RotateWithDrag)
VANTREL_COMPONENT(RotateWithDrag1)
VANTREL_COMPONENT(RotateWithDrag2)

} // namespace vantrel
