// Rigid bodies on Bullet: pushes that act over one fixed step whatever the frame time, gravity,
// contacts with a floor, sleeping and waking, poses written back, and runs that repeat exactly.
#include "platform/physics/rigid_body.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class RigidBodyTest : public ::testing::Test {
protected:
    // Frames of one fixed step each unless a test says otherwise, so that steps can be counted.
    void Start(double frameTime = 0.02)
    {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{.frameTime = frameTime});
    }
    void SetUp() override { Start(); }

    // A unit cube body at a point, without gravity unless asked.
    Rigidbody* Body(Vec3 position, bool gravity = false, float mass = 1)
    {
        auto* object = engine->CreateGameObject("Body");
        object->transform().SetLocalPosition(position);
        object->AddComponent<BoxCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        body->mass = mass;
        body->angularDrag = 0;
        return body;
    }
    // A floor whose top is at y = 0.
    void Floor()
    {
        auto* floor = engine->CreateGameObject("Floor");
        floor->transform().SetLocalPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {50, 1, 50};
    }
    // Frames; at the default frame time, one fixed step each.
    void Steps(int frames) { ASSERT_TRUE(engine->RunFrames(frames)); }

    std::unique_ptr<Engine> engine;
};

TEST_F(RigidBodyTest, a_push_acts_over_exactly_one_fixed_step_whatever_the_frame_time)
{
    struct Mode {
        ForceMode mode;
        Vec3 push;
        float mass;
        float expected; // velocity along x after the step
    } modes[] = {
        {ForceMode::Force, {100, 0, 0}, 2, 1},          // 100 N / 2 kg over 0.02 s
        {ForceMode::Acceleration, {100, 0, 0}, 2, 2},   // 100 m/s² over 0.02 s
        {ForceMode::Impulse, {100, 0, 0}, 2, 50},       // 100 N s / 2 kg
        {ForceMode::VelocityChange, {100, 0, 0}, 2, 100},
    };
    for (double frameTime : {1.0 / 60.0, 0.1, 1.0 / 240.0, 0.02}) {
        for (const auto& m : modes) {
            SCOPED_TRACE("frame time " + std::to_string(frameTime) + ", mode " + std::to_string(int(m.mode)));
            Start(frameTime);
            Rigidbody* body = Body({0, 0, 0}, false, m.mass);
            body->drag = 0;
            Steps(1);
            body->AddForce(m.push, m.mode);
            EXPECT_TRUE(body->pushPending());
            // Frames until the push has acted, then fifty more: the velocity stays what one step
            // gave (fast enough not to fall asleep).
            ASSERT_TRUE(engine->RunUntil([&] { return !body->pushPending(); }, 100));
            EXPECT_NEAR(body->velocity().x, m.expected, 1e-3f);
            Steps(50);
            EXPECT_NEAR(body->velocity().x, m.expected, 1e-3f);
        }
    }
}

TEST_F(RigidBodyTest, a_torque_turns_the_body_over_one_step_and_the_turn_then_keeps_its_speed)
{
    Rigidbody* body = Body({0, 0, 0});
    Steps(1);
    body->AddTorque({0, 1, 0});
    Steps(1);
    const float spin = body->angularVelocity().y;
    EXPECT_GT(spin, 0);
    EXPECT_NEAR(body->angularVelocity().x, 0, 1e-6f);
    Steps(20);
    EXPECT_NEAR(body->angularVelocity().y, spin, 1e-5f);
    EXPECT_NE(body->transform().rotation().y, 0) << "the turn is written back to the transform";
}

TEST_F(RigidBodyTest, gravity_pulls_a_body_down_by_9_81_per_second_and_the_pose_follows_each_step)
{
    Rigidbody* body = Body({0, 100, 0}, true);
    std::vector<float> heights;
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        heights.push_back(body->transform().position().y);
    }
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_LT(heights[i], heights[i - 1]);
    Steps(45);
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f) << "fifty steps of 0.02 s";
}

TEST_F(RigidBodyTest, a_body_dropped_on_the_floor_rests_on_it_falls_asleep_with_no_velocity_and_a_push_wakes_it)
{
    Floor();
    Rigidbody* body = Body({0, 2, 0}, true);
    ASSERT_TRUE(engine->RunUntil([&] { return body->IsSleeping(); }, 60 * 10));
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "the cube stands on the floor, not in it";
    EXPECT_EQ(body->velocity(), Vec3::Zero());
    EXPECT_EQ(body->angularVelocity(), Vec3::Zero());
    // Its own collider follows it for ray casts.
    auto hit = Physics::Raycast({{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject().name, "Body");
    EXPECT_NEAR(hit->distance, 9, 0.05f);

    body->AddForce({0, 500, 0});
    EXPECT_FALSE(body->IsSleeping());
    Steps(1);
    EXPECT_GT(body->velocity().y, 0);
}

TEST_F(RigidBodyTest, a_transform_moved_by_something_else_places_the_body_there)
{
    Rigidbody* body = Body({0, 0, 0});
    body->SetVelocity({1, 0, 0});
    Steps(1);
    body->transform().SetLocalPosition({5, 5, 5});
    Steps(1);
    EXPECT_NEAR(body->transform().position().x, 5.02f, 1e-3f);
    EXPECT_NEAR(body->transform().position().y, 5, 1e-4f);
}

TEST_F(RigidBodyTest, a_kinematic_body_follows_its_transform_and_ignores_gravity_and_pushes)
{
    Rigidbody* body = Body({0, 3, 0}, true);
    body->isKinematic = true;
    Steps(5);
    body->AddForce({100, 0, 0});
    Steps(5);
    EXPECT_EQ(body->transform().position(), (Vec3{0, 3, 0}));
    body->transform().SetLocalPosition({1, 3, 0});
    Steps(1);
    EXPECT_EQ(body->transform().position(), (Vec3{1, 3, 0}));
}

TEST_F(RigidBodyTest, the_same_pushes_in_the_same_order_move_the_bodies_the_same_way_on_every_run)
{
    auto run = [&] {
        Start();
        Floor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 4; ++i)
            bodies.push_back(Body({i * 0.3f, 1.0f + i * 1.1f, 0}, true));
        Steps(1);
        for (auto* body : bodies) {
            body->AddForce({0, 200, 0});
            body->AddTorque({Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f), Random::Range(-30.f, 30.f)});
        }
        std::vector<float> trace;
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            for (auto* body : bodies) {
                trace.push_back(body->transform().position().x);
                trace.push_back(body->transform().rotation().w);
            }
        }
        return trace;
    };
    Random::Seed(7);
    const auto first = run();
    Random::Seed(7);
    const auto second = run();
    EXPECT_EQ(first, second);
}

TEST_F(RigidBodyTest, a_disabled_or_destroyed_body_leaves_the_step)
{
    Rigidbody* body = Body({0, 10, 0}, true);
    Steps(1);
    body->SetEnabled(false);
    const float height = body->transform().position().y;
    Steps(10);
    EXPECT_EQ(body->transform().position().y, height);
    engine->Destroy(&body->gameObject());
    Steps(2);
    Body({0, 0, 0}, true);
    Steps(2);
}

// Writes down the object of every collider its object hears of in trigger reports.
class TriggerReportCounter : public Component {
public:
    static void Describe(TypeBuilder<TriggerReportCounter>&) {}
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { heard.push_back(other.gameObject().name); }
    void OnTriggerStay(Collider& other) override { heard.push_back(other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { heard.push_back(other.gameObject().name); }
};
VANTREL_COMPONENT(TriggerReportCounter)

TEST_F(RigidBodyTest, a_body_resting_on_the_floor_is_no_trigger_contact_of_the_floor_or_of_itself)
{
    // The die's shape: a solid body carrying a thin trigger on its underside, so that the step's
    // trigger contacts run while the body touches the floor. The body's touch of the floor is the
    // solver's; neither side hears of the other as a trigger contact.
    Floor();
    auto* floor = engine->Find("Floor")->AddComponent<TriggerReportCounter>();
    Rigidbody* body = Body({0, 1, 0}, true);
    auto* self = body->gameObject().AddComponent<TriggerReportCounter>();
    auto* face = engine->CreateGameObject("Face");
    face->transform().SetParent(&body->transform(), false);
    face->transform().SetLocalPosition({0, -0.51f, 0});
    auto* trigger = face->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {0.9f, 0.02f, 0.9f};
    Steps(150);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f) << "the body rests on the floor";
    EXPECT_EQ(std::count(floor->heard.begin(), floor->heard.end(), "Body"), 0);
    EXPECT_EQ(std::count(self->heard.begin(), self->heard.end(), "Floor"), 0);
}

} // namespace
