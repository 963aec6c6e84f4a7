// Trigger contacts in the fixed step: enter, stay and exit to both objects, colliders that stop
// taking part, zones shown again, creation order, and several fixed steps in one frame.

#include "platform/physics/triggers.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/colliders.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace engine;
using namespace core_doubles;

namespace {

// Writes "<object>.<hook> <other object>" for each trigger report it hears.
class TriggerNotes : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void Note(const char* hook, Collider& other)
    {
        journal.push_back(gameObject().name + "." + hook + " " + other.gameObject().name);
        if (onNote)
            onNote(hook, other);
    }
    std::function<void(const char*, Collider&)> onNote;
};

// Marks each fixed step in the journal (the fixed hooks run just before the physics step).
class StepMarks : public Component {
public:
    void FixedUpdate() override
    {
        journal.push_back("step");
        if (onStep)
            onStep();
    }
    std::function<void()> onStep;
};

class TriggerTest : public SteppedEngineTest {
protected:
    // One fixed step of 0.02 s in each frame, unless a test asks for more.
    explicit TriggerTest(double frameTime = 0.02) : SteppedEngineTest(frameTime)
    {
        marks = engine.CreateGameObject("Marks")->AddComponent<StepMarks>();
    }
    template <typename Shape = BoxCollider>
    GameObject* Volume(const std::string& name, Vec3 at, bool trigger, bool active = true)
    {
        auto object = std::make_unique<GameObject>(name);
        object->transform().SetLocalPosition(at);
        object->SetActive(active);
        object->AddComponent<Shape>()->isTrigger = trigger;
        object->AddComponent<TriggerNotes>();
        return engine.Adopt(std::move(object));
    }
    // A zone at the origin and a needle that starts far from it.
    void ZoneAndNeedle()
    {
        zone = Volume("Zone", {0, 0, 0}, true);
        needle = Volume<SphereCollider>("Needle", {5, 0, 0}, false);
    }
    void Move(GameObject* object, float x) { object->transform().SetLocalPosition({x, 0, 0}); }

    StepMarks* marks = nullptr;
    GameObject* zone = nullptr;
    GameObject* needle = nullptr;
};

} // namespace

TEST_F(TriggerTest, a_crossing_reports_enter_stay_and_exit_once_per_step_to_both_objects)
{
    ZoneAndNeedle();
    EXPECT_EQ(Frame(), (Journal{"step"}));
    Move(needle, 0.5f);
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Enter Needle", "Needle.Enter Zone", "Zone.Stay Needle",
                                "Needle.Stay Zone"}))
        << "the zone was made first, so its side hears each report first";
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Stay Needle", "Needle.Stay Zone"}));
    Move(needle, 5);
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Exit Needle", "Needle.Exit Zone"}));
    EXPECT_EQ(Frame(), (Journal{"step"}));
}

TEST_F(TriggerTest, only_overlaps_with_a_trigger_on_one_side_between_two_objects_report)
{
    struct Case {
        const char* what;
        bool zoneTrigger, needleTrigger;
        bool sameObject;
        bool reports;
    } cases[] = {
        {"a trigger and a solid collider", true, false, false, true},
        {"two triggers (a needle and its zones)", true, true, false, true},
        {"two solid colliders", false, false, false, false},
        {"a trigger and a solid collider on one object", true, false, true, false},
    };
    for (const auto& c : cases) {
        GameObject* a = Volume("A", {0, 0, 0}, c.zoneTrigger);
        GameObject* b = a;
        if (c.sameObject)
            a->AddComponent<SphereCollider>()->isTrigger = c.needleTrigger;
        else
            b = Volume<SphereCollider>("B", {0.6f, 0, 0}, c.needleTrigger);
        Journal frame = Frame();
        EXPECT_EQ(frame.size() > 1, c.reports) << c.what;
        engine.Destroy(a);
        if (b != a)
            engine.Destroy(b);
        Frame();
    }
    // Just apart: a sphere of radius 0.5 whose centre lies 1.01 from a unit box's centre.
    Volume("Zone", {0, 0, 0}, true);
    Volume<SphereCollider>("Needle", {1.01f, 0, 0}, false);
    EXPECT_EQ(Frame(), (Journal{"step"})) << "bounds that meet but volumes that do not";
}

TEST_F(TriggerTest, a_collider_that_stops_taking_part_reports_exit_to_the_objects_still_active)
{
    const Journal stays{"step", "Zone.Stay Needle", "Needle.Stay Zone"};
    struct Case {
        const char* what;
        std::function<void(GameObject*)> leave;
        Journal frame; // the next frame
    } cases[] = {
        {"the zone hidden: its own object hears nothing", [](GameObject* z) { z->SetActive(false); },
         {"step", "Needle.Exit Zone"}},
        {"the zone's collider disabled: both objects hear it",
         [](GameObject* z) { z->GetComponent<Collider>()->SetEnabled(false); },
         {"step", "Zone.Exit Needle", "Needle.Exit Zone"}},
        {"the zone made solid: two solid colliders do not touch",
         [](GameObject* z) { z->GetComponent<Collider>()->isTrigger = false; },
         {"step", "Zone.Exit Needle", "Needle.Exit Zone"}},
        {"the zone destroyed: the needle hears it as the zone goes, at the end of the frame",
         [this](GameObject* z) { engine.Destroy(z); },
         {"step", "Zone.Stay Needle", "Needle.Stay Zone", "Needle.Exit Zone"}},
        {"the zone's collider destroyed: both hear it as it goes",
         [this](GameObject* z) { engine.Destroy(z->GetComponent<Collider>()); },
         {"step", "Zone.Stay Needle", "Needle.Stay Zone", "Zone.Exit Needle", "Needle.Exit Zone"}},
    };
    for (const auto& c : cases) {
        ZoneAndNeedle();
        Move(needle, 0);
        Frame();
        ASSERT_EQ(Frame(), stays) << c.what;
        Ref<GameObject> kept(zone);
        c.leave(zone);
        EXPECT_EQ(Frame(), c.frame) << c.what;
        EXPECT_EQ(Frame(), (Journal{"step"})) << c.what << ": one exit only";
        engine.Destroy(kept.Get());
        engine.Destroy(needle);
        Frame();
    }
}

TEST_F(TriggerTest, a_zone_shown_again_while_it_overlaps_enters_at_the_next_step)
{
    ZoneAndNeedle();
    Move(needle, 0);
    Frame();
    zone->SetActive(false);
    zone->SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Exit Needle", "Needle.Exit Zone", "Zone.Enter Needle",
                                "Needle.Enter Zone", "Zone.Stay Needle", "Needle.Stay Zone"}))
        << "hidden and shown between two steps";
    zone->SetActive(false);
    EXPECT_EQ(Frame(), (Journal{"step", "Needle.Exit Zone"}));
    zone->SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Enter Needle", "Needle.Enter Zone", "Zone.Stay Needle",
                                "Needle.Stay Zone"}));
    // Armed by a hook of the step in which the needle reaches it (beside the zone, touching only the
    // needle): the report waits for the next step.
    Move(needle, 0.5f);
    auto* next = Volume("Next", {1.2f, 0, 0}, true, false);
    needle->GetComponent<TriggerNotes>()->onNote = [&](const char* hook, Collider&) {
        if (std::string(hook) == "Stay")
            next->SetActive(true);
    };
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Stay Needle", "Needle.Stay Zone"}));
    EXPECT_EQ(Frame(), (Journal{"step", "Needle.Enter Next", "Next.Enter Needle", "Zone.Stay Needle",
                                "Needle.Stay Zone", "Needle.Stay Next", "Next.Stay Needle"}))
        << "the needle was made before the new zone, so its side hears their reports first";
}

TEST_F(TriggerTest, reports_run_in_creation_order_whatever_order_the_colliders_joined_in)
{
    // Made in the order A, B, C, but A shown last, so it joins the world after the other two.
    GameObject* a = Volume("A", {0, 0, 0}, true, false);
    Volume("B", {0, 0, 0.2f}, true);
    Volume("C", {0, 0, 0.4f}, true);
    GameObject* n = Volume<SphereCollider>("N", {0, 0, 0.2f}, false);
    a->SetActive(true);
    // The zones overlap one another too: triggers report between themselves as well.
    Journal frame = Frame();
    Journal enters;
    for (const auto& line : frame)
        if (line.find(".Enter ") != std::string::npos)
            enters.push_back(line);
    EXPECT_EQ(enters, (Journal{"A.Enter B", "B.Enter A", "A.Enter C", "C.Enter A", "A.Enter N", "N.Enter A",
                               "B.Enter C", "C.Enter B", "B.Enter N", "N.Enter B", "C.Enter N", "N.Enter C"}));
    (void)n;
}

TEST_F(TriggerTest, every_report_of_a_step_is_delivered_though_a_hook_hides_a_zone_and_components_hear_it_disabled)
{
    // Two zones under the needle; the needle's enter hook hides whichever zone it meets first.
    GameObject* first = Volume("First", {-0.3f, 0, 0}, true);
    GameObject* second = Volume("Second", {0.3f, 0, 0}, true);
    needle = Volume<SphereCollider>("Needle", {5, 0, 0}, false);
    bool hidden = false;
    needle->GetComponent<TriggerNotes>()->onNote = [&](const char* hook, Collider& other) {
        if (std::string(hook) == "Enter" && !std::exchange(hidden, true))
            (&other.gameObject() == first ? second : first)->SetActive(false);
    };
    second->GetComponent<TriggerNotes>()->SetEnabled(false);
    Move(needle, 0);
    Journal frame = Frame();
    Journal withNeedle;
    for (const auto& line : frame)
        if (line.find("Needle") != std::string::npos)
            withNeedle.push_back(line);
    EXPECT_EQ(withNeedle, (Journal{"First.Enter Needle", "Needle.Enter First", "Needle.Enter Second",
                                   "First.Stay Needle", "Needle.Stay First", "Needle.Stay Second"}))
        << "the second zone, hidden by the first report's hook, hears nothing more; the needle hears all";
    EXPECT_EQ(Frame(), (Journal{"step", "First.Exit Second", "Needle.Exit Second", "First.Stay Needle",
                                "Needle.Stay First"}));
    second->SetActive(true);
    Frame();
    bool heard = false;
    for (const auto& line : journal)
        heard |= line == "Second.Stay Needle";
    EXPECT_TRUE(heard) << "a disabled component on an active object hears its object's reports";
}

class TriggerMultiStepTest : public TriggerTest {
protected:
    // Two fixed steps of 0.02 s in each frame of 0.04 s.
    TriggerMultiStepTest() : TriggerTest(0.04) {}
};

TEST_F(TriggerMultiStepTest, each_fixed_step_of_a_frame_reports_its_own_contacts)
{
    ZoneAndNeedle();
    // The needle jumps onto the zone at one fixed step and off it at the next.
    int steps = 0;
    marks->onStep = [&] { Move(needle, ++steps % 2 == 1 ? 0.0f : 5.0f); };
    EXPECT_EQ(Frame(), (Journal{"step", "Zone.Enter Needle", "Needle.Enter Zone", "Zone.Stay Needle",
                                "Needle.Stay Zone", "step", "Zone.Exit Needle", "Needle.Exit Zone"}));
    EXPECT_EQ(steps, 2);
}
