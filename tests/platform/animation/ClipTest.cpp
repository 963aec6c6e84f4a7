/*
 * Checks how animation clips and animator controllers are read from JSON, first as bare text and
 * then as assets of a project. The tests on text hand it to the parsers and look at the values
 * read, or search the error message for the file name and a piece of the reason. The tests on
 * assets write the files into a temporary project and load a scene that names them by path, so
 * scene, controller and clip are resolved in one chain. A failure anywhere along that chain has to
 * come back as the result of the scene load.
 */
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"

#include "../../support/AppFixture.hpp"
#include "AnimationTestSupport.hpp"

#include <gtest/gtest.h>

using namespace engine;
using animation_test::Clip;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

TEST(AnimationClip, ReadsLengthWrapModeAndEventsInTimeOrder)
{
    // The events are listed out of order on purpose, and two share the time 0.5. The expected
    // order below therefore shows two rules: events are sorted by time, and events of equal time
    // keep their order in the file, so "Hit" stays before "Ratio". The event at 2.5 lies exactly
    // on the length and is still accepted.
    auto clip = Clip(R"({"name": "Intro", "length": 2.5, "wrapMode": "loop", "events": [
        {"time": 2.5, "operation": "EndAnimation"},
        {"time": 0.5, "operation": "Hit", "argument": 3},
        {"time": 0.5, "operation": "Ratio", "argument": 0.25},
        {"time": 0, "operation": "Mark", "argument": "go"}]})");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->ClipName(), "Intro");
    EXPECT_FLOAT_EQ(clip->length, 2.5f);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip->events.size(), 4u);
    std::vector<std::string> order;
    for (const auto& e : clip->events)
        order.push_back(e.operation);
    EXPECT_EQ(order, (std::vector<std::string>{"Mark", "Hit", "Ratio", "EndAnimation"}));
    // The kind of the JSON value picks the alternative the argument holds: a string, an int for 3,
    // a float for 0.25, and monostate when the entry has no argument. std::get throws if another
    // alternative is held, so these lines check the kind as well as the value.
    EXPECT_EQ(std::get<std::string>(clip->events[0].argument), "go");
    EXPECT_EQ(std::get<int>(clip->events[1].argument), 3);
    EXPECT_FLOAT_EQ(std::get<float>(clip->events[2].argument), 0.25f);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[3].argument));

    // With no "name" in the JSON, the second argument of the helper becomes the clip's name, and
    // with no "wrapMode" the clip plays once.
    auto plain = Clip(R"({"length": 1})", "Spin");
    EXPECT_EQ(plain->ClipName(), "Spin");
    EXPECT_EQ(plain->wrapMode, WrapMode::Once);
}

TEST(AnimationClip, MalformedClipsAreRefusedNamingTheFileAndTheEntry)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule, and its message is only a fragment of the expected error. An event
    // time is held against the length, so 1.5 is refused in a clip of length 1. The argument
    // 4294967296 is 2^32, which does not fit a 32-bit integer and must be refused rather than cut
    // down to 0. Entries are counted from zero, so the first event is "events[0]".
    const Case cases[] = {
        {R"({"wrapMode": "loop"})", "length is missing"},
        {R"({"length": -1})", "length: expected a finite time"},
        {R"({"length": 1, "wrapMode": "pingPong"})", "wrapMode: expected"},
        {R"({"length": 1, "events": {}})", "events: expected a list"},
        {R"({"length": 1, "events": [{"time": 1.5, "operation": "Hit"}]})", "events[0]: time 1.5 is past"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0]: expected an operation name"},
        {R"({"length": 1, "events": [{"time": 0.5, "operation": "Hit", "argument": true}]})",
         "events[0].argument: expected an integer"},
        {R"({"length": 1, "events": [{"time": 0.5, "operation": "Hit", "argument": 4294967296}]})",
         "integer out of range"},
        {R"([1, 2])", "expected an object"},
        {R"({"length": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        auto clip = ParseAnimationClip(c.json, "bad.anim");
        // An accepted clip ends the test here, because the lines below read an error that only a
        // refused clip has.
        ASSERT_FALSE(clip.ok()) << c.json;
        EXPECT_NE(clip.error().message.find("bad.anim"), std::string::npos) << clip.error().message;
        EXPECT_NE(clip.error().message.find(c.message), std::string::npos) << clip.error().message;
    }
}

TEST(AnimatorController, RefusesNamesItDoesNotHoldAndConditionsOfTheWrongKind)
{
    // Ends after the comma that follows "states", so it is not valid JSON alone: each row that
    // uses it adds a "transitions" list and the closing brace. It declares one parameter of each
    // kind, which lets a row use a condition mode of the wrong kind on a name that does exist.
    const std::string head = R"({"parameters": [{"name": "State", "type": "int"}, {"name": "Go", "type": "trigger"}],
                                 "states": [{"name": "A"}, {"name": "B"}], )";
    struct Case {
        std::string json;
        const char* message;
    };
    // Rows with "from": "*" pass the check of the source state though no state has that name, so
    // what they fail on is the condition. A trigger refuses "equals", an integer refuses "if", a
    // comparison needs its value, and an unknown mode such as "between" is refused even with one.
    // A transition with neither a condition nor an exit time is refused too.
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state 'A'"},
        {R"({"parameters": [{"name": "X", "type": "float"}], "states": [{"name": "A"}]})", "expected \"int\" or \"trigger\""},
        {R"({"states": [{"name": "A", "clip": "assets/a.controller"}]})", "is not a \".anim\" clip"},
        {R"({"states": [{"name": "A", "clip": "assets/gone.anim"}]})", "missing asset 'assets/gone.anim'"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "defaultState: no state 'Z'"},
        {head + R"("transitions": [{"from": "Z", "to": "B", "exitTime": 1}]})", "from: no state 'Z'"},
        {head + R"("transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})", "to: no state 'Z'"},
        {head + R"("transitions": [{"from": "A", "to": "B"}]})", "needs a condition or an exit time"},
        {head + R"("transitions": [{"from": "*", "to": "B", "conditions": [{"parameter": "Nope", "mode": "if"}]}]})",
         "no parameter 'Nope'"},
        {head + R"("transitions": [{"from": "*", "to": "B", "conditions": [{"parameter": "Go", "mode": "equals", "value": 1}]}]})",
         "'Go' is a trigger"},
        {head + R"("transitions": [{"from": "*", "to": "B", "conditions": [{"parameter": "State", "mode": "if"}]}]})",
         "'State' is an integer"},
        {head + R"("transitions": [{"from": "*", "to": "B", "conditions": [{"parameter": "State", "mode": "greater"}]}]})",
         "value is missing"},
        {head + R"("transitions": [{"from": "*", "to": "B", "conditions": [{"parameter": "State", "mode": "between", "value": 1}]}]})",
         "mode: expected"},
    };
    // Stands in for the asset lookup and refuses whatever path it is given. Its text has to come
    // through in the controller's own error, as the "gone.anim" row checks. The row naming
    // "a.controller" expects the complaint about the ending instead, so the ending is judged
    // before the clip is looked up.
    auto noClips = [](const std::string& path) -> Result<std::shared_ptr<AnimationClip>> {
        return MakeError("missing asset '" + path + "'");
    };
    for (const auto& c : cases) {
        auto controller = ParseAnimatorController(c.json, "bad.controller", noClips);
        ASSERT_FALSE(controller.ok()) << c.json;
        EXPECT_NE(controller.error().message.find("bad.controller"), std::string::npos) << controller.error().message;
        EXPECT_NE(controller.error().message.find(c.message), std::string::npos) << controller.error().message;
    }
}

TEST(AnimationAssets, ScenesNameClipsAndControllersByProjectPath)
{
    // The project is declared before the harness, so it is destroyed after it, and its files are
    // there for as long as the app runs.
    TempProject project;
    project.File("assets/anim/Intro.anim", R"({"length": 1, "events": [{"time": 1, "operation": "EndAnimation"}]})");
    project.File("assets/anim/Idle.anim", R"({"length": 2, "wrapMode": "loop"})");
    // The default state is the second in the list and the parameter's default is 2, so a
    // controller that just took the first state or a zero would fail the checks below.
    project.File("assets/anim/Model.controller", R"({
        "parameters": [{"name": "State", "type": "int", "default": 2}],
        "states": [{"name": "Idle", "clip": "assets/anim/Idle.anim"},
                   {"name": "Intro", "clip": "assets/anim/Intro.anim", "speed": 2}],
        "defaultState": "Intro"})");
    project.Scene("AR", R"([
        {"name": "Model", "components": [{"type": "Animator", "controller": "assets/anim/Model.controller"}]},
        {"name": "Label", "components": [{"type": "Animation", "clip": "assets/anim/Intro.anim",
                                          "clips": ["assets/anim/Idle.anim"], "playAutomatically": false}]}])");
    AppHarness app(project);
    app.Load("AR");
    auto* animator = app.Find("Model")->GetComponent<Animator>();
    ASSERT_TRUE(animator->hasController());
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_EQ(animator->GetInteger("State"), 2);
    const auto& states = animator->controller->states;
    EXPECT_TRUE(states[0].loop) << "a state loops as its clip does unless it says otherwise";
    EXPECT_FLOAT_EQ(states[1].speed, 2);

    auto* animation = app.Find("Label")->GetComponent<Animation>();
    EXPECT_FALSE(animation->isPlaying());
    // The clip file gives no name, so the state is found under the file's name without its ending:
    // "Idle" for "assets/anim/Idle.anim".
    ASSERT_NE(animation->GetState("Idle"), nullptr);
    EXPECT_FLOAT_EQ(animation->GetState("Idle")->length(), 2);
    EXPECT_EQ(animation->GetState("Idle")->wrapMode, WrapMode::Loop);
    // The clip named by the scene and by the controller is one asset.
    EXPECT_EQ(animation->GetState("Intro")->clip(), states[1].clip);
}

TEST(AnimationAssets, ABrokenControllerFailsTheSceneWithItsFileNamed)
{
    TempProject project;
    // The controller itself is well formed; only the clip it names was never written to the
    // project.
    project.File("assets/anim/Model.controller", R"({"states": [{"name": "A", "clip": "assets/anim/Gone.anim"}]})");
    project.Scene("AR", R"([{"name": "Model", "components": [{"type": "Animator",
                                                             "controller": "assets/anim/Model.controller"}]}])");
    AppHarness app(project);
    // Loads through the engine rather than the harness, to have the result in hand. The message
    // must carry both the controller's file and the clip that caused the failure, two steps below
    // the scene.
    auto r = app.engine->LoadSceneNow("AR");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("Model.controller"), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find("missing asset 'assets/anim/Gone.anim'"), std::string::npos) << r.error().message;
}

} // namespace
