// Touch turning of a content's model: one finger turns the model (and, in the plain form, pitches
// the camera pivot), two fingers pan the content and pitch the pivot within its limits. The three
// registered forms differ in which of these steps they take and in the fields the content sees;
// they share one implementation, `DragGesture`.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class DragGesture : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> contentModel;
    engine::Ref<engine::GameObject> contentCam;
    bool isDragWithTwoFinger = false;
    bool isLimitY = false;
    bool isTrackball = false;
    bool invertX = false;
    bool invertY = false;
    float limitY_min = 0;
    float limitY_max = 90;
    float h = 0;
    float w = 0;
    float speedOneFingerDragX = 0.1f;
    float speedOneFingerDragY = 0.1f;
    float speedTwoFingerDragX = 0.01f;
    float speedTwoFingerDragY = 0.2f;
    bool isZoom = false;
    bool isDrag = false;
    float deltaX = 0;
    float deltaY = 0;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnUp() { isDrag = false; }

protected:
    // Plain: every step as its flags choose. Yaw: one finger only turns the model about the
    // vertical axis, and the limit runs every frame. Tilt: one finger turns the model about both
    // axes with the vertical sense reversed, nothing else.
    enum class Form { Plain, Yaw, Tilt };
    explicit DragGesture(Form form) : form_(form) {}

    // The fields every form shows the content; the others add their own.
    template <typename T>
    static void DescribeCommon(engine::TypeBuilder<T>& t);

private:
    void OneFinger(engine::Vec2 d);
    void TwoFingers(engine::Vec2 d0, engine::Vec2 d1);
    void LimitPitch();

    Form form_;
};

class RotateWithDrag : public DragGesture {
public:
    RotateWithDrag() : DragGesture(Form::Plain) {}
    static void Describe(engine::TypeBuilder<RotateWithDrag>& t);
};

class RotateWithDrag1 : public DragGesture {
public:
    RotateWithDrag1() : DragGesture(Form::Yaw) {}
    static void Describe(engine::TypeBuilder<RotateWithDrag1>& t);
};

class RotateWithDrag2 : public DragGesture {
public:
    RotateWithDrag2() : DragGesture(Form::Tilt) {}
    static void Describe(engine::TypeBuilder<RotateWithDrag2>& t);
};

} // namespace vantrel
