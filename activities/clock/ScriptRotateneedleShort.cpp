#include "activities/clock/ScriptRotateneedleShort.hpp"

#include "activities/ActivityBase.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/physics/colliders.hpp"

namespace vantrel {

namespace {

// The backward request reads as "ScriptRotateneedleShort.delete" to the runner and the tests; it is kept under its
// member's name as well, the name every other static of the app goes by.
[[maybe_unused]] const bool deleteMemberRegistered = engine::RegisterStatic(
    "ScriptRotateneedleShort.delete_", [] { return engine::StaticText(ScriptRotateneedleShort::delete_); }, [] { ScriptRotateneedleShort::delete_ = false; });

constexpr const char* kPlayerTag = "Player";

} // namespace

void ScriptRotateneedleShort::Start()
{
    activity::DropResetRequest(CheckNeedleShot_1);
    transform().SetRotation(engine::Quat::Identity());
    plus = false;
    delete_ = false;
    BoxleftRight = false;
}

// One raise is one step: the step lowers its request, so several crossings before this frame
// still move the needle once.
void ScriptRotateneedleShort::Update()
{
    if (plus)
        plusTime();
    if (delete_)
        DeleteTime();
    activity::PollResetRequest(CheckNeedleShot_1, [this] { resetNeedle(); });
}

void ScriptRotateneedleShort::plusTime()
{
    needleShort->transform().Rotate({0, 0, -kHourStep});
    plus = false;
}

void ScriptRotateneedleShort::DeleteTime()
{
    needleShort->transform().Rotate({0, 0, kHourStep});
    delete_ = false;
}

void ScriptRotateneedleShort::resetNeedle()
{
    transform().SetRotation(engine::Quat::Identity());
    activity::DropResetRequest(CheckNeedleShot_1);
}

void ScriptRotateneedleShort::OnTriggerStay(engine::Collider& other)
{
    if (other.gameObject().CompareTag(kPlayerTag))
        BoxleftRight = true;
}

void ScriptRotateneedleShort::OnTriggerExit(engine::Collider& other)
{
    if (other.gameObject().CompareTag(kPlayerTag))
        BoxleftRight = false;
}

void ScriptRotateneedleShort::Describe(engine::TypeBuilder<ScriptRotateneedleShort>& t)
{
    t.Field(VANTREL_MEMBER(ScriptRotateneedleShort, needleShort))
        .Op(VANTREL_MEMBER(ScriptRotateneedleShort, plusTime))
        .Op(VANTREL_MEMBER(ScriptRotateneedleShort, DeleteTime))
        .Op(VANTREL_MEMBER(ScriptRotateneedleShort, resetNeedle));
}

VANTREL_CONTENT_COMPONENT(ScriptRotateneedleShort)

} // namespace vantrel
