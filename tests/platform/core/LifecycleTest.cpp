// Creation, enable and destroy hooks of components as their objects come and go.

#include "platform/core/object.hpp"
#include "platform/engine/engine.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

using LifecycleTest = CoreTest;

} // namespace

TEST_F(LifecycleTest, an_object_created_inactive_is_created_at_its_first_activation)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Late");
    // The object must be inactive before the component is added, since adding one to an active
    // object runs Awake and OnEnable at once. The delay also lets the label be set in time for
    // both hooks.
    object->SetActive(false);
    auto* r = object->AddComponent<Recorder>();
    r->label = "late";
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    object->SetActive(false);
    EXPECT_EQ(journal.back(), "late.OnDisable");
}

TEST_F(LifecycleTest, destroy_waits_for_the_end_of_the_frame_and_handles_then_read_none)
{
    Engine engine;
    auto* object = engine.CreateGameObject("Doomed");
    auto* r = object->AddComponent<Recorder>();
    r->label = "doomed";
    Ref<GameObject> handle(object);
    Ref<Recorder> component(r);
    engine.Destroy(object);
    // Destroy only schedules the removal. Until the frame ends the handle still reads as set and
    // the object can still be found by name.
    EXPECT_TRUE(handle);
    EXPECT_EQ(engine.Find("Doomed"), object);
    journal.clear();
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(engine.Find("Doomed"), nullptr);
    // OnDestroy is the very last entry, after the phases of the frame in which the object still
    // took part.
    EXPECT_EQ(journal.back(), "doomed.OnDestroy");

    auto* later = engine.CreateGameObject("Later");
    // The delay is in seconds of frame time. With frames of 0.02 s, for example, 20 of them make
    // 0.4 s and the object is still there, while 40 make 0.8 s and it is gone.
    engine.Destroy(later, 0.5f);
    ASSERT_TRUE(engine.RunFrames(20).ok());
    EXPECT_NE(engine.Find("Later"), nullptr);
    ASSERT_TRUE(engine.RunFrames(20).ok());
    EXPECT_EQ(engine.Find("Later"), nullptr);
}

TEST_F(LifecycleTest, active_and_enabled_follows_the_object_its_parents_and_the_enabled_flag)
{
    Engine engine;
    auto* parent = engine.CreateGameObject("Parent");
    auto* other = engine.CreateGameObject("Other");
    auto* child = engine.CreateGameObject("Child", &parent->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(r->isActiveAndEnabled());
    parent->SetActive(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    // Moving the child under an active parent makes the component active again, though neither the
    // child's own flag nor the component's was touched.
    child->transform().SetParent(&other->transform());
    EXPECT_TRUE(r->isActiveAndEnabled());
    other->SetActive(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    // The parent is switched on again first, so that the component's own flag is the only thing
    // that can make the next check false.
    other->SetActive(true);
    r->SetEnabled(false);
    EXPECT_FALSE(r->isActiveAndEnabled());
    r->SetEnabled(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    // A loose object, not in the scene, is never active.
    GameObject loose("Loose");
    EXPECT_FALSE(loose.AddComponent<Quiet>()->isActiveAndEnabled());
}
