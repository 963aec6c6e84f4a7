// Pointer events on colliders: the cameras tried from the highest depth, their culling masks, the
// press, drag, release and click sequence, and hooks that reach disabled components.

#include "platform/physics/mouse_events.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/layers.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace core_doubles;

namespace {

// Writes every hook it receives to the shared journal as "object.hook", so a test can compare both
// the receivers and their order.
class MouseRecorder : public Component {
public:
    void OnMouseDown() override { Note("Down"); }
    void OnMouseDrag() override { Note("Drag"); }
    void OnMouseUp() override { Note("Up"); }
    void OnMouseUpAsButton() override { Note("UpAsButton"); }
    void Note(const std::string& what) { journal.push_back(gameObject().name + "." + what); }
};

// Press and Release only queue input; the hooks run inside Step. Where a test places its steps
// therefore decides which events share a frame.
class MouseEventsTest : public CoreTest {
protected:
    Camera* AddCamera(const std::string& name, float depth, int mask = LayerMask::Everything)
    {
        auto* camera = engine.CreateGameObject(name)->AddComponent<Camera>();
        camera->depth = depth;
        camera->cullingMask = mask;
        return camera;
    }
    // A box straight ahead of the cameras (they sit at the origin looking along +z).
    GameObject* Target(const std::string& name, float z, int layer = 0)
    {
        // The collider and the recorder sit on one object, since the hooks go to the components of
        // the object whose collider was hit. A smaller z is nearer to the cameras.
        auto* object = engine.CreateGameObject(name);
        object->transform().SetLocalPosition({0, 0, z});
        object->layer = layer;
        object->AddComponent<BoxCollider>();
        object->AddComponent<MouseRecorder>();
        return object;
    }
    void Press(Vec2 at) { engine.input().QueueMouse(0, true, at); }
    void Release(Vec2 at) { engine.input().QueueMouse(0, false, at); }
    // The assertion returns from this helper only: a failed step marks the test as failed, but the
    // test body carries on.
    void Step() { ASSERT_TRUE(engine.Step().ok()); }

    // The ray through this point runs straight along +z, where Target puts its boxes.
    static constexpr Vec2 kCentre{540, 960};
    Engine engine;
};

} // namespace

TEST_F(MouseEventsTest, a_press_goes_through_the_highest_depth_camera_first_each_with_its_culling_mask)
{
    AddCamera("World", 0);
    Camera* lock = AddCamera("LockCamera", 5, LayerMask::Bit(8));
    // All three boxes lie on one line, at distances 1 (Ignored), 3 (Near) and 9 (Locked). Locked
    // can win only because its camera is tried first, and Near can win only if layer 2 is skipped.
    Target("Near", 3);
    Target("Locked", 9, 8);
    Target("Ignored", 1, 2);
    // The cases share one scene and run in order, each changing what the one before left behind.
    // The last has to enable the lock camera again, or its mask would not be tested.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* pressed;
    } cases[] = {
        {"the lock camera first, into its own mask", [] {}, "Locked.Down"},
        {"no hit through the lock camera falls to the next", [&] { lock->cullingMask = LayerMask::Bit(9); },
         "Near.Down"},
        {"a disabled camera is not tried", [&] { lock->cullingMask = LayerMask::Bit(8); lock->SetEnabled(false); },
         "Near.Down"},
        {"layer 2 is left out even from a camera that sees it",
         [&] { lock->SetEnabled(true); lock->cullingMask = LayerMask::Bit(2); }, "Near.Down"},
    };
    for (const auto& c : cases) {
        c.setUp();
        journal.clear();
        Press(kCentre);
        Step();
        // The release ends this press before the next case begins. It adds entries of its own,
        // which is why only the front of the journal is compared.
        Release(kCentre);
        Step();
        ASSERT_FALSE(journal.empty()) << c.what;
        EXPECT_EQ(journal.front(), c.pressed) << c.what;
    }
    journal.clear();
    Press({10, 10});
    Step();
    EXPECT_TRUE(journal.empty()) << "nothing under the pointer";
}

TEST_F(MouseEventsTest, a_click_comes_only_from_a_release_over_the_pressed_collider)
{
    AddCamera("Camera", 0);
    Target("Box", 5);
    Press(kCentre);
    Step();
    // A step with no new input still sends a Drag while the button is held.
    Step();
    // The pointer leaves the box here, yet the pressed box keeps the Drag and later the Up. Only
    // UpAsButton is lost, because the release is not over it.
    engine.input().QueueMouseMove({20, 20});
    Step();
    Release({20, 20});
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Box.Down", "Box.Drag", "Box.Drag", "Box.Up"}));

    journal.clear();
    Press(kCentre);
    Release(kCentre);
    Step();
    // The extra step shows that nothing trails into the next frame: no late Drag, no second Up.
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Box.Down", "Box.UpAsButton", "Box.Up"}))
        << "a press and a release in one frame make the whole click in that frame";

    journal.clear();
    // At z 2 this box covers the one at z 5, so it takes the press.
    Target("Front", 2);
    Press(kCentre);
    Step();
    // With Front gone, Box is under the pointer at the release, but it was not the one pressed and
    // so hears nothing either.
    engine.Find("Front")->SetActive(false);
    Release(kCentre);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Front.Down"}))
        << "an object deactivated while pressed hears no more";
}

TEST_F(MouseEventsTest, the_hooks_reach_disabled_components_and_a_failing_one_stops_only_itself)
{
    class Failing : public Component {
    public:
        void OnMouseDown() override { throw std::runtime_error("broken handler"); }
    };
    AddCamera("Camera", 0);
    auto* box = engine.CreateGameObject("Box");
    box->transform().SetLocalPosition({0, 0, 5});
    box->AddComponent<BoxCollider>();
    // The throwing component is added ahead of the recorder, and Step still has to succeed with
    // Down reaching the recorder; the error ends up in the log.
    box->AddComponent<Failing>();
    box->AddComponent<MouseRecorder>()->SetEnabled(false);
    Press(kCentre);
    Release(kCentre);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Box.Down", "Box.UpAsButton", "Box.Up"}));
    EXPECT_TRUE(log.Contains("broken handler"));
}

TEST_F(MouseEventsTest, finger_zero_presses_drags_and_releases_the_collider_under_it)
{
    AddCamera("Camera", 0);
    Target("Box", 5);
    // Each call is one whole frame holding a single touch, with finger 0 unless the caller names
    // another.
    auto touch = [&](TouchPhase phase, Vec2 position, int finger = 0) {
        engine.input().QueueTouches({Touch{finger, position, {}, phase}});
        Step();
    };
    touch(TouchPhase::Began, kCentre, 1);
    touch(TouchPhase::Ended, kCentre, 1);
    EXPECT_TRUE(journal.empty()) << "another finger alone does not drive the pointer";
    touch(TouchPhase::Began, kCentre);
    // Five pixels sideways is still over the box, so the Ended touch counts as a click and gives
    // UpAsButton before Up.
    touch(TouchPhase::Moved, {545, 960});
    touch(TouchPhase::Ended, {545, 960});
    EXPECT_EQ(journal, (std::vector<std::string>{"Box.Down", "Box.Drag", "Box.UpAsButton", "Box.Up"}));
}
