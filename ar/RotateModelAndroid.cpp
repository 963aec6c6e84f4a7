/*
 * Applies one finger's horizontal movement to its object's rotation while the shared Drag flag is
 * set, and clears that flag in a delayed reset.
 */
#include "ar/RotateModelAndroid.hpp"

namespace vantrel {

using namespace engine;

void RotateModelAndroid::Describe(TypeBuilder<RotateModelAndroid>& t)
{
    t.Field(VANTREL_MEMBER(RotateModelAndroid, Content))
        .Field(VANTREL_MEMBER(RotateModelAndroid, ModelRotate))
        .Op(VANTREL_MEMBER(RotateModelAndroid, resetmodel))
        .Op(VANTREL_MEMBER(RotateModelAndroid, newgame));
}

void RotateModelAndroid::Start()
{
    Drag = true;
    // Drag is static, so the first instance whose delay ends stops turning for all of them;
    // newgame sets the flag again but schedules no further reset.
    Invoke("resetmodel", 70);
}

void RotateModelAndroid::Update()
{
    if (Input::touchCount() != 1 || !Drag)
        return;
    touch = Input::GetTouch(0);
    if (touch.phase != TouchPhase::Moved)
        return;
    // A movement of 50 to the right gives 50 * -0.2, a turn of -10 degrees.
    rotationX = Quat::AngleAxis(touch.deltaPosition.x * -0.2f, Vec3{0, 1, 0});
    transform().SetRotation(rotationX * transform().rotation());
}

void RotateModelAndroid::resetmodel()
{
    // NOTE: 136 is the content's authored scale of the model, not 1.
    Content->transform().SetLocalScale(Vec3{136, 136, 136});
    ModelRotate->transform().SetRotation(Quat::Identity());
    Drag = false;
}

VANTREL_COMPONENT(RotateModelAndroid)

} // namespace vantrel
