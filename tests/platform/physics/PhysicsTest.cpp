// Ray casts against colliders in Bullet's world: nearest hits, layer masks, taking part, triggers,
// shapes and lazily synced transforms.

#include "platform/physics/physics.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/layers.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace engine;
using namespace core_doubles;

namespace {

// Each test gets its own engine and so starts with an empty world. The casts go through static
// functions and flags of Physics, which outlive a test, so a test that changes a flag has to put
// it back.
class PhysicsTest : public CoreTest {
protected:
    // Returns the collider rather than its object, since most tests change or compare the
    // collider; the object is reached through gameObject(). With no type named, the shape is a
    // box, one unit wide by default.
    template <typename C = BoxCollider>
    C* Place(const std::string& name, Vec3 position)
    {
        auto* object = engine.CreateGameObject(name);
        object->transform().SetLocalPosition(position);
        return object->AddComponent<C>();
    }
    // A ray from the origin along +z.
    static Ray Forward() { return {{0, 0, 0}, {0, 0, 1}}; }

    Engine engine;
};

} // namespace

TEST_F(PhysicsTest, a_ray_returns_the_nearest_of_several_colliders_with_point_distance_and_normal)
{
    // The farthest box is made first, so an answer that merely followed creation order would fail
    // both the single cast and the sorted list.
    Place("Far", {0, 0, 20});
    auto* near = Place("Near", {0, 0, 5});
    Place<SphereCollider>("Middle", {0, 0, 10});
    // Nearer along z than the others, but it covers x from 2.5 to 3.5 and the ray runs at x = 0.
    Place("Aside", {3, 0, 2});
    auto hit = Physics::Raycast(Forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_EQ(hit->gameObject().name, "Near");
    // The box's centre is at 5 and its half size is 0.5, so the face lies at 4.5. The normal
    // points back at the ray's origin.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

    auto all = Physics::RaycastAll(Forward());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject().name, "Near");
    EXPECT_EQ(all[1].gameObject().name, "Middle");
    // The default sphere has a radius of 0.5, giving 10 - 0.5 = 9.5. The tolerance is wider than
    // for the boxes.
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-2f);
    EXPECT_EQ(all[2].gameObject().name, "Far");

    EXPECT_FALSE(Physics::Raycast(Forward(), 4.4f)) << "the nearest face lies beyond the ray's length";
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}));
}

TEST_F(PhysicsTest, a_long_ray_keeps_the_precision_of_a_near_hit)
{
    Place("Near", {0, 0, 2});
    Place("Far", {0, 0, 9000});
    // The direction has length 3, yet the expected distance is 1.5 in world units, not 0.5 lengths
    // of the direction. On a ray of 100000, the allowed error of 0.0001 is a billionth of its
    // length, so a hit kept only as a coarse fraction of the ray would fail.
    auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 3}}, 100000);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
    auto close = Physics::Raycast({{0, 0, 1.49f}, {0, 0, 1}});
    ASSERT_TRUE(close) << "a ray starting just before a face";
    EXPECT_NEAR(close->distance, 0.01f, 1e-4f);
    // The ray starts at the centre of Near and leaves through its back face at z = 2.5, which must
    // not count as a hit either.
    EXPECT_EQ(Physics::Raycast({{0, 0, 2}, {0, 0, 1}})->gameObject().name, "Far")
        << "a ray starting inside a collider does not hit it";
    EXPECT_EQ(Physics::Raycast({{0, 0, 2.6f}, {0, 0, 1}})->gameObject().name, "Far") << "nor one behind it";
}

TEST_F(PhysicsTest, the_layer_mask_picks_the_layers_and_the_default_leaves_out_layer_two)
{
    auto* ignored = Place("Ignored", {0, 0, 3});
    ignored->gameObject().layer = 2;
    auto* labels = Place("Labels", {0, 0, 6});
    labels->gameObject().layer = 9;
    Place("Default", {0, 0, 9});
    // Layer 2 is skipped although its box is the nearest, so the answer is the box at z = 6 on
    // layer 9.
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Labels");
    // A mask holds one bit for each layer: 1 << 2 accepts layer 2 alone, and naming the layer
    // brings back what the default leaves out.
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, 1 << 2)->gameObject().name, "Ignored");
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, 1 << 0)->gameObject().name, "Default");
    EXPECT_FALSE(Physics::Raycast(Forward(), Physics::Infinity, LayerMask::Nothing));
    labels->gameObject().layer = 31;
    // Bit 31 is the sign bit of a 32-bit int, so this mask is negative. Code that took only
    // positive masks as valid would lose the layer.
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, 1 << 31)->gameObject().name, "Labels")
        << "a layer changed after the collider joined is synced";
}

TEST_F(PhysicsTest, inactive_objects_and_disabled_colliders_take_no_part_until_they_come_back)
{
    auto* first = Place("First", {0, 0, 3});
    auto* second = Place("Second", {0, 0, 6});
    Place("Third", {0, 0, 9});
    // The two nearer boxes are taken out in different ways, one through its object and one through
    // its collider. They come back one at a time, so each answer shows which of them returned.
    first->gameObject().SetActive(false);
    second->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Third");
    second->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Second");
    first->gameObject().SetActive(true);
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "First");

    auto* parent = engine.CreateGameObject("Parent");
    auto* child = engine.CreateGameObject("Child", &parent->transform());
    // At z = 1 the child's sphere would be hit at 0.5, ahead of First at 2.5. Only its parent is
    // switched off, so the sync has to look at the whole chain of parents, not just the object's
    // own flag.
    child->transform().SetLocalPosition({0, 0, 1});
    child->AddComponent<SphereCollider>();
    parent->SetActive(false);
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "First") << "a child of an inactive parent";
    parent->SetActive(true);
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Child");
}

TEST_F(PhysicsTest, destroyed_colliders_leave_the_world_at_the_end_of_the_frame)
{
    auto* near = Place("Near", {0, 0, 3});
    Place("Far", {0, 0, 9});
    // Destroy only marks the object, so a cast before the step still finds it.
    engine.Destroy(&near->gameObject());
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Near") << "destroying is deferred";
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Far");
    auto* far = engine.Find("Far")->GetComponent<BoxCollider>();
    // This time the component goes and its object stays, which must empty the world just as well.
    engine.Destroy(far);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_FALSE(Physics::Raycast(Forward())) << "a destroyed component leaves its object behind";
}

TEST_F(PhysicsTest, ray_casts_hit_triggers_unless_the_query_or_the_global_flag_says_otherwise)
{
    auto* trigger = Place("Trigger", {0, 0, 3});
    trigger->isTrigger = true;
    Place("Solid", {0, 0, 6});
    // With the global flag on, a plain cast hits triggers. The casts below check that the query's
    // own argument wins over the flag in both directions: Ignore while it is on, Collide while it
    // is off.
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Trigger");
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore)
                  ->gameObject()
                  .name,
              "Solid");
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Physics::Raycast(Forward())->gameObject().name, "Solid");
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide)
                  ->gameObject()
                  .name,
              "Trigger");
    Physics::queriesHitTriggers = true;
    // As a solid collider again, the box is hit even by a query that ignores triggers, so the
    // change has to reach the world before the next cast.
    trigger->isTrigger = false;
    EXPECT_EQ(Physics::Raycast(Forward(), Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore)
                  ->gameObject()
                  .name,
              "Trigger");
}

TEST_F(PhysicsTest, a_moved_rotated_or_rescaled_object_is_synced_before_the_next_query)
{
    auto* box = Place("Box", {0, 0, 5});
    ASSERT_NEAR(Physics::Raycast(Forward())->distance, 4.5f, 1e-3f);
    box->transform().SetLocalPosition({0, 0, 8});
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 7.5f, 1e-3f);
    // The changes build on one another. With the centre at 8, a z scale of 4 puts the face at 8 -
    // 2 = 6. Doubling the size as well makes the half depth 4, so the face comes to 4. The centre
    // offset of 0.5 times 4 then moves it to 6.
    box->transform().SetLocalScale({1, 1, 4});
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 6, 1e-3f);
    box->size = {1, 1, 2};
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 4, 1e-3f);
    box->center = {0, 0, 0.5f};
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 6, 1e-3f) << "the centre is scaled with the object";
    // Off the ray until the parent turns it back onto it.
    auto* parent = engine.CreateGameObject("Parent");
    // Passing false keeps the local values instead of the world pose, as the later tests rely on
    // too.
    box->transform().SetParent(&parent->transform(), false);
    box->transform().SetLocalScale({1, 1, 1});
    box->size = {1, 1, 1};
    box->center = Vec3{};
    box->transform().SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Forward()));
    // Nothing on the box itself changes here. The parent's turn carries the box from x = 5 to z =
    // 5, so the face is at 4.5.
    parent->transform().SetEulerAngles({0, -90, 0});
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 4.5f, 1e-3f);
}

// The sync skips what did not change; each of these changes must still reach the next cast. Each
// case starts from a box at z = 5 under a parent under a grandparent, both at the origin, already
// synced by a first cast.
TEST_F(PhysicsTest, every_kind_of_change_reaches_the_next_cast_and_nothing_else_does)
{
    struct Case {
        const char* what;
        std::function<void(GameObject& box, GameObject& parent, GameObject& grandparent)> change;
        std::optional<float> expected; // the cast's distance after the change; none for a miss
    };
    // Writes a field by name through the component's type information, as scene data does, instead
    // of assigning the member. Such a write must be noticed by the sync too.
    auto field = [](Component& component, const char* name, Json value) {
        // Reading a field needs a context. These fields are plain number arrays with no objects or
        // assets to look up, so both functions return null.
        struct Context : ReadContext {
            Result<Object*> ResolveObject(const Json&) override { return nullptr; }
            Result<std::shared_ptr<Asset>> LoadAsset(const std::string&, const std::type_info&) override
            {
                return std::shared_ptr<Asset>();
            }
        } ctx;
        Object* target = &component;
        // An ASSERT leaves only this lambda, not the test around it.
        ASSERT_TRUE(component.typeInfo()->FindField(name)->read(target, value, ctx)) << name;
    };
    const Case cases[] = {
        {"nothing changed", [](GameObject&, GameObject&, GameObject&) {}, 4.5f},
        {"a value written back unchanged", [](GameObject& box, GameObject&, GameObject&) {
             box.transform().SetLocalPosition(box.transform().localPosition());
         }, 4.5f},
        {"the grandparent moved", [](GameObject&, GameObject&, GameObject& g) {
             // 5 + 2 - 0.5 = 6.5: a move two levels up must reach the box.
             g.transform().SetLocalPosition({0, 0, 2});
         }, 6.5f},
        {"the parent turned away", [](GameObject&, GameObject& p, GameObject&) {
             p.transform().Rotate({0, 90, 0});
         }, std::nullopt},
        {"moved under another parent, its local values kept", [](GameObject& box, GameObject&, GameObject& g) {
             auto* other = GameObject::Create("Other", &g.transform());
             // The new parent is moved and a cast is made before the box changes parent, so that
             // the change of parent is the only thing left to sync. The box ends at 3 + 5 = 8 and
             // its face at 7.5.
             other->transform().SetLocalPosition({0, 0, 3});
             (void)Physics::Raycast(Forward());
             box.transform().SetParent(&other->transform(), false);
         }, 7.5f},
        {"its parent placed on the screen", [](GameObject&, GameObject& p, GameObject& g) {
             // The cast after this move puts the box at z = 7. Once its parent is placed on the
             // screen, the expected 4.5 shows that the grandparent's offset no longer counts;
             // otherwise it would be 6.5.
             g.transform().SetLocalPosition({0, 0, 2});
             (void)Physics::Raycast(Forward());
             p.transform().SetPlacedOnScreen(true);
         }, 4.5f},
        {"its layer set to Ignore Raycast", [](GameObject& box, GameObject&, GameObject&) { box.layer = 2; },
         std::nullopt},
        {"made a trigger, cast without triggers", [](GameObject& box, GameObject&, GameObject&) {
             box.GetComponent<BoxCollider>()->isTrigger = true;
             Physics::queriesHitTriggers = false;
         }, std::nullopt},
        {"its size written through scene data", [&](GameObject& box, GameObject&, GameObject&) {
             // Half of the new depth of 3 is 1.5, so the face comes to 5 - 1.5 = 3.5.
             field(*box.GetComponent<BoxCollider>(), "size", Json::array({1, 1, 3}));
         }, 3.5f},
        {"its centre written through scene data", [&](GameObject& box, GameObject&, GameObject&) {
             // Shifted by 4, the box covers x from 3.5 to 4.5 and the ray misses it.
             field(*box.GetComponent<BoxCollider>(), "center", Json::array({4, 0, 0}));
         }, std::nullopt},
    };
    for (const auto& c : cases) {
        auto* grandparent = engine.CreateGameObject("Grandparent");
        auto* parent = GameObject::Create("Parent", &grandparent->transform());
        auto* box = GameObject::Create("Box", &parent->transform());
        box->transform().SetLocalPosition({0, 0, 5});
        box->AddComponent<BoxCollider>();
        // This cast also syncs the fresh box, so the change that follows meets a world already up
        // to date. Without it, the first sync would take in the change and prove nothing about
        // noticing it.
        ASSERT_NEAR(Physics::Raycast(Forward())->distance, 4.5f, 1e-3f) << c.what;
        c.change(*box, *parent, *grandparent);
        auto hit = Physics::Raycast(Forward());
        if (c.expected) {
            ASSERT_TRUE(hit) << c.what;
            EXPECT_NEAR(hit->distance, *c.expected, 1e-3f) << c.what;
        } else {
            EXPECT_FALSE(hit) << c.what;
        }
        Physics::queriesHitTriggers = true;
        // Destroying the grandparent takes everything under it along, and the step carries it out.
        // A box left behind could be hit in the next case.
        engine.Destroy(grandparent);
        ASSERT_TRUE(engine.Step().ok());
    }
}

// Sphere radii and capsule heights are shape fields too.
TEST_F(PhysicsTest, radius_and_height_changes_reach_the_next_cast)
{
    auto* sphere = Place<SphereCollider>("Sphere", {0, 0, 10});
    ASSERT_NEAR(Physics::Raycast(Forward())->distance, 9.5f, 1e-2f);
    sphere->radius = 2;
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 8, 1e-2f);
    // The sphere's front is at z = 8, so if it stayed it would hide the capsule, whose front is at
    // 9.
    engine.Destroy(&sphere->gameObject());
    ASSERT_TRUE(engine.Step().ok());
    auto* capsule = Place<CapsuleCollider>("Capsule", {0, 0, 10});
    // Direction 2 lays the capsule along z. Half the default height of 2 gives 10 - 1 = 9, and the
    // height of 6 gives 10 - 3 = 7.
    capsule->direction = 2;
    ASSERT_NEAR(Physics::Raycast(Forward())->distance, 9, 1e-2f);
    capsule->height = 6;
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 7, 1e-2f);
}

TEST_F(PhysicsTest, spheres_and_capsules_follow_their_scale_rules)
{
    struct Case {
        const char* what;
        Vec3 scale;
        int direction;
        float expected; // distance from the origin along +z to a shape at z = 10
    };
    // The default capsule has a radius of 0.5 and a height of 2. In the third row it stands along
    // y, so only the x and z scales widen it: the larger is 2, the radius 1 and the distance 9.
    // Counting the y scale of 3 as well would give 8.5. In the fourth row the height becomes 4, so
    // the tip is at 8.
    const Case capsules[] = {
        {"a capsule along z shows a cap of its length", {1, 1, 1}, 2, 9},
        {"a capsule along y shows its radius", {1, 1, 1}, 1, 9.5f},
        {"a capsule's radius scales by the larger axis across it", {1, 3, 2}, 1, 9},
        {"a capsule's height scales by its own axis", {1, 1, 2}, 2, 8},
    };
    for (const auto& c : capsules) {
        auto* capsule = Place<CapsuleCollider>(c.what, {0, 0, 10});
        capsule->direction = c.direction;
        capsule->transform().SetLocalScale(c.scale);
        auto hit = Physics::Raycast(Forward());
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.expected, 1e-2f) << c.what;
        engine.Destroy(&capsule->gameObject());
        ASSERT_TRUE(engine.Step().ok());
    }
    auto* sphere = Place<SphereCollider>("Sphere", {0, 0, 10});
    // The ray comes along z, where the scale is 1, yet the y scale of 4 makes the radius 2 all
    // round: 10 - 2 = 8.
    sphere->transform().SetLocalScale({1, 4, 1});
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 8, 1e-2f) << "a sphere scales by its largest axis";
}

TEST_F(PhysicsTest, without_automatic_sync_a_move_shows_after_the_next_frame_or_an_explicit_sync)
{
    auto* box = Place("Box", {0, 0, 5});
    Physics::autoSyncTransforms = false;
    box->transform().SetLocalPosition({0, 0, 8});
    // The cast still sees the box at z = 5, since nothing has synced the move to 8.
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 4.5f, 1e-3f);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 7.5f, 1e-3f);
    box->transform().SetLocalPosition({0, 0, 6});
    // No step runs between this move and the cast, so the new distance can only come from the
    // explicit sync.
    Physics::SyncTransforms();
    EXPECT_NEAR(Physics::Raycast(Forward())->distance, 5.5f, 1e-3f);
    Physics::autoSyncTransforms = true;
}
