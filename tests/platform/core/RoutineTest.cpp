// Routines: waits, children, stopping and errors.

#include "platform/core/routine.hpp"
#include "platform/engine/engine.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

// The counter rises once at the start and once after each of the three waits, so its value tells
// where the routine stands: 1 is the frame wait, 2 the timed wait, 3 the condition and 4 the end.
Routine Counting(int* counter, int* seen)
{
    ++*counter;
    co_await NextFrame{};
    ++*counter;
    co_await WaitSeconds{1};
    ++*counter;
    // The lambda captures the pointer, not the number behind it, so a change the test makes to its
    // own variable later on is noticed here.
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
    // Frames of 0.25 s put four of them into the one-second wait, and such steps add up without
    // rounding. The timed wait begins in frame 1, so frames 2 to 4 bring it to 0.75 s and frame 5
    // ends it.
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
    // The condition has been false through the frames above. It turns true between two frames, and
    // the routine sees that in the next one.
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
    // No frame has run yet: starting the parent goes straight on into the child, as far as the
    // child's first wait.
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins"}));
    ASSERT_TRUE(engine.Step().ok());
    // A single frame covers both the child's end and the parent's next line; the parent does not
    // lose a frame by awaiting.
    EXPECT_EQ(out, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
    out.clear();
    owner->StartCoroutine(ParentOfImmediate(&out));
    // With no wait in either routine, both finish inside StartCoroutine.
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
    // The handle reports the stop at once, before another frame runs.
    EXPECT_FALSE(handle.running());
    ASSERT_TRUE(engine.RunFrames(5).ok());
    EXPECT_EQ(counter, 1);

    struct Self {
        RoutineHandle handle;
        int steps = 0;
    } self;
    // The pointers come in as parameters because a coroutine copies its parameters into its frame,
    // while captures would stay in the lambda object.
    auto selfStopping = [](Quiet* q, Self* s) -> Routine {
        for (;;) {
            ++s->steps;
            // Step 1 runs inside StartCoroutine, when the handle has not been assigned yet, so the
            // stop has to come in a later step. The body is still running when it stops itself; it
            // goes on to the wait below and is not resumed from there.
            if (s->steps == 3)
                q->StopCoroutine(s->handle);
            co_await NextFrame{};
        }
    };
    self.handle = owner->StartCoroutine(selfStopping(owner, &self));
    // Without the stop, the first run and ten frames would make 11 steps.
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_EQ(self.steps, 3);
}

TEST_F(RoutineTest, an_error_in_a_routine_is_logged_and_ends_only_that_routine)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    // With seen already 1, the condition at the end of Counting holds as soon as it is reached,
    // leaving the one-second wait as the long part of the 120 frames.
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
    // Switching the object on again does not bring the routine back: the counter keeps the 1 from
    // the first run.
    object->SetActive(true);
    ASSERT_TRUE(engine.RunFrames(120).ok());
    EXPECT_EQ(counter, 1);
    object->SetActive(false);
    // Calling Counting only creates the routine. Its body would first run in StartCoroutine, which
    // refuses here, so the counter does not move and the returned handle tests false.
    RoutineHandle none = owner->StartCoroutine(Counting(&counter, &seen));
    EXPECT_FALSE(none);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'A' is inactive!"));
}

// ---- Chains of awaited children ----------------------------------------------------------------

namespace {

// Counts the values alive in routine frames, so that a test sees a frame destroyed.
struct FrameLocal {
    // Shared by the tests of this process, which is why the fixture sets it back to zero before
    // each one.
    static inline int alive = 0;
    FrameLocal() { ++alive; }
    ~FrameLocal() { --alive; }
    // An implicit copy would be destroyed without having been counted, which would push the number
    // below the real one.
    FrameLocal(const FrameLocal&) = delete;
    FrameLocal& operator=(const FrameLocal&) = delete;
};

Routine WaitsForever(int* resumed)
{
    FrameLocal local;
    for (;;) {
        co_await NextFrame{};
        ++*resumed;
    }
}

Routine MiddleOfChain(int* resumed)
{
    FrameLocal local;
    co_await WaitsForever(resumed);
    ++*resumed; // never: the child never ends
}

// Together with its two descendants this makes a chain of three frames, each holding one
// FrameLocal.
Routine TopOfChain(int* resumed, bool* parentWentOn)
{
    FrameLocal local;
    co_await MiddleOfChain(resumed);
    *parentWentOn = true;
}

Routine ChildThatThrows(std::vector<std::string>* out)
{
    out->push_back("child begins");
    co_await NextFrame{};
    throw std::runtime_error("child failed");
}

// The child's error does not come out of the co_await, so the line after it runs as if the child
// had ended normally.
Routine ParentOfThrowing(std::vector<std::string>* out)
{
    co_await ChildThatThrows(out);
    out->push_back("parent goes on");
    // This wait keeps the parent alive past the frame in which the child fails, so the test can
    // see it still running.
    co_await NextFrame{};
    out->push_back("parent ends");
}

Routine ParentNoting(Recorder* r)
{
    co_await [](Recorder* rr) -> Routine {
        co_await NextFrame{};
        rr->Note("child ends");
    }(r);
    r->Note("parent goes on");
}

Routine ImmediateChild(int* count)
{
    ++*count;
    co_return;
}

// The wait splits the work in two: the first loop runs inside StartCoroutine, the second when a
// frame resumes the routine.
Routine ManyImmediateChildren(int* count, int children)
{
    for (int i = 0; i < children; ++i)
        co_await ImmediateChild(count);
    co_await NextFrame{};
    for (int i = 0; i < children; ++i)
        co_await ImmediateChild(count);
}

class ChainTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        FrameLocal::alive = 0;
    }
};

} // namespace

TEST_F(ChainTest, stopping_a_routine_destroys_the_frames_of_its_awaited_children)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int resumed = 0;
    bool parentWentOn = false;
    RoutineHandle handle = owner->StartCoroutine(TopOfChain(&resumed, &parentWentOn));
    // The whole chain is built before any frame runs, since each parent starts its child at once.
    EXPECT_EQ(FrameLocal::alive, 3);
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_EQ(resumed, 2);
    owner->StopCoroutine(handle);
    // The frames are gone as soon as the stop returns, and with them the locals of all three
    // routines.
    EXPECT_EQ(FrameLocal::alive, 0);
    EXPECT_FALSE(handle.running());
    ASSERT_TRUE(engine.RunFrames(3).ok());
    EXPECT_EQ(resumed, 2);
    EXPECT_FALSE(parentWentOn);
}

TEST_F(ChainTest, deactivating_the_owner_ends_the_whole_chain)
{
    Engine engine;
    auto* object = engine.CreateGameObject("A");
    auto* owner = object->AddComponent<Quiet>();
    int resumed = 0;
    bool parentWentOn = false;
    owner->StartCoroutine(TopOfChain(&resumed, &parentWentOn));
    ASSERT_TRUE(engine.Step().ok());
    object->SetActive(false);
    EXPECT_EQ(FrameLocal::alive, 0);
    object->SetActive(true);
    ASSERT_TRUE(engine.RunFrames(3).ok());
    EXPECT_EQ(resumed, 1);
}

TEST_F(ChainTest, a_childs_end_resumes_its_parent_in_the_same_phase)
{
    Engine engine;
    auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
    r->label = "a";
    // One frame runs first, so that the journal cleared below records an ordinary frame and not
    // the component's first.
    ASSERT_TRUE(engine.Step().ok());
    r->StartCoroutine(ParentNoting(r));
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    // Both notes fall between Update and LateUpdate: the parent goes on right behind its child
    // instead of in a later phase.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.child ends", "a.parent goes on",
                                                 "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(ChainTest, an_error_in_a_child_ends_the_child_and_its_parent_goes_on)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    std::vector<std::string> out;
    RoutineHandle handle = owner->StartCoroutine(ParentOfThrowing(&out));
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(out, (std::vector<std::string>{"child begins", "parent goes on"}));
    // The entry names the component that owns the routine and its object, not the child function
    // that threw.
    EXPECT_EQ(log.Count("child failed (in Quiet.routine on 'A')"), 1u);
    EXPECT_TRUE(handle.running());
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(out.back(), "parent ends");
    EXPECT_FALSE(handle.running());
}

TEST_F(ChainTest, children_that_end_at_once_run_in_a_loop_without_deepening_the_stack)
{
    // Each child that ends in its first run returns to its parent instead of resuming it, so a long
    // loop of them neither recurses at the start nor after a wait.
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int count = 0;
    RoutineHandle handle = owner->StartCoroutine(ManyImmediateChildren(&count, 200000));
    EXPECT_EQ(count, 200000);
    // The one step resumes the routine, runs 200000 more children and reaches its end.
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(count, 400000);
    EXPECT_FALSE(handle.running());
}

TEST_F(ChainTest, stopping_a_routine_awaited_through_its_handle_lets_the_waiting_one_go_on)
{
    Engine engine;
    auto* owner = engine.CreateGameObject("A")->AddComponent<Quiet>();
    int resumed = 0;
    // Started by itself rather than awaited directly, so it belongs to no parent and others can
    // wait for it only through the handle.
    RoutineHandle awaited = owner->StartCoroutine(WaitsForever(&resumed));
    std::vector<std::string> out;
    auto waiting = [](RoutineHandle h, std::vector<std::string>* o) -> Routine {
        co_await h;
        o->push_back("went on");
    };
    RoutineHandle waiter = owner->StartCoroutine(waiting(awaited, &out));
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_TRUE(out.empty());
    // Stopping the one that waits leaves the awaited routine running: it was started on its own.
    RoutineHandle second = owner->StartCoroutine(waiting(awaited, &out));
    owner->StopCoroutine(second);
    EXPECT_TRUE(awaited.running());
    owner->StopCoroutine(awaited);
    EXPECT_EQ(FrameLocal::alive, 0);
    // Stopping the awaited routine frees its frame at once, but the test steps a frame before it
    // expects the waiter to have gone on.
    ASSERT_TRUE(engine.Step().ok());
    // A single entry shows that the second waiter, stopped earlier, was not woken as well.
    EXPECT_EQ(out, (std::vector<std::string>{"went on"}));
    EXPECT_FALSE(waiter.running());
}
