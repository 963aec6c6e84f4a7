#include "activities/lessons/ScriptController.hpp"
#include "platform/bundle/policy.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {



void ScriptController::Start()
{
    Model3->SetActive(true);
    Sound = GetComponent<engine::AudioSource>();
    StartSequence();
    checkre = false;
}

void ScriptController::StartSequence()
{
    Model1->transform().SetLocalScale(kModel1Playing);
    Model2->transform().SetLocalScale(engine::Vec3{0, 0, 0});
    choi->SetActive(false);
    // A restart cancels the end still pending from the last start; otherwise that one would open
    // the choice panel early, at its own time, in the middle of the restarted sequence.
    CancelInvoke("showchoi");
    Invoke("showchoi", kSequenceSeconds);
}

void ScriptController::showchoi()
{
    Model3->SetActive(false);
    ScriptRotateModel::Rotate = false;
    Model2->transform().SetLocalScale(kModel2Ended);
    Model1->transform().SetLocalScale(engine::Vec3{0, 0, 0});
    choi->SetActive(true);
    checkre = false;
}

void ScriptController::Update()
{
    if (!checkre)
        return;
    // The spin is left alone: the reset that raised the request has turned it on already.
    Sound->PlayOneShot(sound8);
    checkre = false;
    StartSequence();
}

void ScriptController::Describe(engine::TypeBuilder<ScriptController>& t)
{
    t.Field(VANTREL_MEMBER(ScriptController, choi))
        .Field(VANTREL_MEMBER(ScriptController, Model1))
        .Field(VANTREL_MEMBER(ScriptController, Model2))
        .Field(VANTREL_MEMBER(ScriptController, Model3))
        .Field(VANTREL_MEMBER(ScriptController, sound8))
        .Field(VANTREL_MEMBER(ScriptController, Sound))
        .Op(VANTREL_MEMBER(ScriptController, showchoi));
}

void ScriptRotateModel::Start() { Rotate = true; }

void ScriptRotateModel::Update()
{
    if (Rotate)
        transform().Rotate(engine::Vec3{0, 1, 0}, kDegreesPerSecond * engine::Time::deltaTime());
    else
        transform().SetRotation(engine::Quat::Identity());
}

VANTREL_CONTENT_COMPONENT(ScriptController)
VANTREL_CONTENT_COMPONENT(ScriptRotateModel)

} // namespace vantrel
