// Routines: waits, children, stopping and errors.

#include "platform/core/routine.hpp"
#include "platform/core/engine.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

Routine Counting(int* counter, int* seen)
{
    ++*counter;
    co_await NextFrame{};
    ++*counter;
    co_await WaitSeconds{1};
    ++*counter;
    co_await WaitUntil{[seen] { return *seen > 0; }};
    ++*counter;
}

Routine Child(std::vector<std::string>* out)
{
    out->push_back("child begins");
    co_await NextFrame{};
    out->push_back("child ends");
}

Routine Parent(std::vector<std::string>* out)
{
    out->push_back("parent begins");
    co_await Child(out);
    out->push_back("parent goes on");
}

Routine Immediate(std::vector<std::string>* out)
{
    out->push_back("immediate");
    co_return;
}

Routine ParentOfImmediate(std::vector<std::string>* out)
{
    co_await Immediate(out);
    out->push_back("after immediate");
}

Routine Throws(int* reached)
{
    co_await NextFrame{};
    *reached = 1;
    throw std::runtime_error("boom");
}

using RoutineTest = CoreTest;

} // namespace

TEST_F(RoutineTest, a_routine_runs_to_its_first_wait_at_once_and_then_once_per_frame)
{
    Engine engine(WithFrameTime(0.25));
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int counter = 0, seen = 0;
    owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_EQ(counter, 1);
    ASSERT_TRUE(engine.Step().ok()); // frame 1: a wait that began before the frame resumes in it
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(engine.RunFrames(3).ok()); // 0.75 s later
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(engine.Step().ok()); // 1 s after the wait began
    EXPECT_EQ(counter, 3);
    ASSERT_TRUE(engine.RunFrames(3).ok());
    EXPECT_EQ(counter, 3);
    seen = 1;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(counter, 4);
}

TEST_F(RoutineTest, a_parent_routine_waits_for_its_child)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    std::vector<std::string> out;
    owner->StartCoroutine(Parent(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins"}));
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
    out.clear();
    owner->StartCoroutine(ParentOfImmediate(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"immediate", "after immediate"}));
}

TEST_F(RoutineTest, routines_stop_by_handle_from_outside_and_from_inside)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int counter = 0, seen = 0;
    RoutineHandle handle = owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_TRUE(handle.running());
    owner->StopCoroutine(handle);
    EXPECT_FALSE(handle.running());
    ASSERT_TRUE(engine.RunFrames(5).ok());
    EXPECT_EQ(counter, 1);

    struct Self {
        RoutineHandle handle;
        int steps = 0;
    } self;
    auto selfStopping = [](Quiet* q, Self* s) -> Routine {
        for (;;) {
            ++s->steps;
            if (s->steps == 3)
                q->StopCoroutine(s->handle);
            co_await NextFrame{};
        }
    };
    self.handle = owner->StartCoroutine(selfStopping(owner, &self));
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_EQ(self.steps, 3);
}

TEST_F(RoutineTest, an_error_in_a_routine_is_logged_and_ends_only_that_routine)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int reached = 0, counter = 0, seen = 1;
    owner->StartCoroutine(Throws(&reached));
    owner->StartCoroutine(Counting(&counter, &seen));
    ASSERT_TRUE(engine.RunFrames(120).ok());
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(log.Count("boom"), 1u);
}

TEST_F(RoutineTest, deactivating_the_object_ends_its_routines_and_an_inactive_object_starts_none)
{
    Engine engine;
    auto* object = engine.CreateGameObject("A");
    auto* owner = object->AddComponent<Quiet>();
    int counter = 0, seen = 1;
    owner->StartCoroutine(Counting(&counter, &seen));
    object->SetActive(false);
    object->SetActive(true);
    ASSERT_TRUE(engine.RunFrames(120).ok());
    EXPECT_EQ(counter, 1);
    object->SetActive(false);
    RoutineHandle none = owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_FALSE(none);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'A' is inactive!"));
}
