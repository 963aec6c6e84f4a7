// Delayed calls: operations called by name after a delay and repeating.

#include "platform/core/routine.hpp"
#include "platform/engine/engine.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

using SchedulerTest = CoreTest;

} // namespace

TEST_F(SchedulerTest, delayed_calls_run_operations_by_name)
{
    Engine engine(WithFrameTime(0.1));
    auto* r = engine.CreateGameObject("A")->AddComponent<Recorder>();
    // Three calls wait side by side: one due at 1.0, one due at 2.0 and then every 0.5, and one
    // whose name is no operation, which must only log.
    r->Invoke("Bump", 1.0f);
    r->InvokeRepeating("Bump", 2.0f, 0.5f);
    r->Invoke("Missing", 0.0f);
    // The first frame is at t = 0, so ten frames end at 0.9, just short of the first call.
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 0.9
    EXPECT_EQ(r->count, 0);
    ASSERT_TRUE(engine.Step().ok()); // t = 1.0
    EXPECT_EQ(r->count, 1);
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 2.0
    EXPECT_EQ(r->count, 2);
    ASSERT_TRUE(engine.RunFrames(10).ok()); // t = 3.0: repeats at 2.5 and 3.0
    EXPECT_EQ(r->count, 4);
    EXPECT_TRUE(r->IsInvoking("Bump"));
    r->CancelInvoke("Bump");
    // These frames would have brought further repeats had the cancel not worked.
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_EQ(r->count, 4);
    EXPECT_TRUE(log.Contains("Trying to Invoke method: Recorder.Missing couldn't be called."));
}

TEST_F(SchedulerTest, a_delayed_call_runs_while_its_owner_is_hidden_or_disabled)
{
    Engine engine(WithFrameTime(0.1));
    GameObject* hidden = engine.CreateGameObject("Hidden");
    auto* onHidden = hidden->AddComponent<Recorder>();
    auto* disabled = engine.CreateGameObject("Disabled")->AddComponent<Recorder>();
    onHidden->Invoke("Bump", 0.5f);
    disabled->Invoke("Bump", 0.5f);
    // Both owners are still active in this frame; they are switched off only while their calls are
    // waiting.
    ASSERT_TRUE(engine.Step().ok());
    hidden->SetActive(false);
    disabled->SetEnabled(false);
    ASSERT_TRUE(engine.RunFrames(6).ok()); // t = 0.6
    EXPECT_EQ(onHidden->count, 1);
    EXPECT_EQ(disabled->count, 1);
    // A call that does not repeat is no longer pending once it has run.
    EXPECT_FALSE(onHidden->IsInvoking("Bump"));
}
