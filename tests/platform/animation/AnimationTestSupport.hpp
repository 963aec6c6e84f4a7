// Shared pieces of the animation tests: clips and controllers from texts, a receiver of clip events
// that writes every call it gets into one record, and an engine whose frames last 0.1 s.
#pragma once

#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace animation_test {

// Every event call, "Component.Operation(argument)", in the order they happened.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class AnimProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnimProbe>& t)
    {
        t.Op(VANTREL_MEMBER(AnimProbe, OnStart))
            .Op(VANTREL_MEMBER(AnimProbe, Hit))
            .Op(VANTREL_MEMBER(AnimProbe, Mark))
            .Op(VANTREL_MEMBER(AnimProbe, Ratio))
            .Op(VANTREL_MEMBER(AnimProbe, EndAnimation))
            .Op(VANTREL_MEMBER(AnimProbe, Boom))
            .Op(VANTREL_MEMBER(AnimProbe, ShowMenu))
            .Op(VANTREL_MEMBER(AnimProbe, Rewind));
    }
    void OnStart() { Record("OnStart()"); }
    void Hit(int n) { Record("Hit(" + std::to_string(n) + ")"); }
    void Mark(const std::string& text) { Record("Mark(" + text + ")"); }
    void Ratio(float f) { Record("Ratio(" + engine::FloatText(f) + ")"); }
    void EndAnimation() { Record("EndAnimation()"); }
    void Boom() { Record("Boom()"); }
    // As a media manager does at the end of its first animation: the next state by number.
    void ShowMenu()
    {
        Record("ShowMenu()");
        auto* animator = GetComponent<engine::Animator>();
        animator->SetInteger("State", 1);
        animator->SetTrigger("ChangeState");
    }

    void Rewind()
    {
        Record("Rewind()");
        GetComponent<engine::Animation>()->Stop();
    }

    std::string label = "probe";

private:
    void Record(const std::string& call)
    {
        Calls().push_back(label + "." + call + "@" + engine::FloatText(static_cast<float>(engine::Time::time())));
    }
};

class AnimThrower : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnimThrower>& t) { t.Op(VANTREL_MEMBER(AnimThrower, Boom)); }
    void Boom() { throw std::runtime_error("the receiver failed"); }
};

inline std::shared_ptr<engine::AnimationClip> Clip(const std::string& json, const std::string& name = "clip")
{
    auto clip = engine::ParseAnimationClip(json, name + ".anim");
    EXPECT_TRUE(clip.ok()) << clip.error().message;
    if (!clip.ok())
        return nullptr;
    (*clip)->name = name;
    return *clip;
}

inline std::shared_ptr<engine::AnimatorController> Controller(
    const std::string& json, const std::map<std::string, std::shared_ptr<engine::AnimationClip>>& clips)
{
    auto controller = engine::ParseAnimatorController(json, "test.controller", [&](const std::string& path)
        -> engine::Result<std::shared_ptr<engine::AnimationClip>> {
        if (auto it = clips.find(path); it != clips.end())
            return it->second;
        return engine::MakeError("missing asset '" + path + "'");
    });
    EXPECT_TRUE(controller.ok()) << controller.error().message;
    return controller.ok() ? *controller : nullptr;
}

// An engine with frames of 0.1 s, so that clock values read as tenths, and one object "Model".
class AnimationFixture : public testing::Test {
protected:
    AnimationFixture() : engine_({.frameTime = 0.1}) { model = engine_.CreateGameObject("Model"); Calls().clear(); }
    ~AnimationFixture() override { Calls().clear(); }

    void Frames(int n) { ASSERT_TRUE(engine_.RunFrames(n).ok()); }

    engine::MemoryLogSink log;
    engine::Engine engine_;
    engine::GameObject* model = nullptr;
};

} // namespace animation_test
