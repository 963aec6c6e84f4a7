// Game objects: copies of trees and finding by name.

#include "platform/core/object.hpp"
#include "platform/engine/engine.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

using ObjectTest = CoreTest;

} // namespace

TEST_F(ObjectTest, instantiate_copies_a_tree_and_points_inner_references_at_the_copies)
{
    Engine engine;
    auto* outside = engine.CreateGameObject("Outside");
    auto* root = engine.CreateGameObject("Template");
    auto* child = engine.CreateGameObject("Child", &root->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    auto* inner = child->AddComponent<Recorder>();
    inner->label = "inner";
    auto* top = root->AddComponent<Recorder>();
    top->label = "top";
    top->count = 7;
    top->other = outside;
    top->buddy = inner;
    // This reference points up the tree while top->buddy points down. Whichever side is copied
    // first, one of the two refers to something whose copy is not made yet, so both directions are
    // worth checking.
    inner->other = root;

    GameObject* copy = engine.Instantiate(*root);
    EXPECT_EQ(copy->name, "Template (Clone)");
    auto* copyTop = copy->GetComponent<Recorder>();
    // The child is looked up below the copy, because the template's own child has the same name
    // and a search of the whole scene could return that one.
    auto* copyInner = copy->transform().Find("Child")->gameObject().GetComponent<Recorder>();
    ASSERT_NE(copyTop, nullptr);
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(copyTop->count, 7);
    EXPECT_EQ(copyTop->other.Get(), outside);  // outside the tree: kept
    EXPECT_EQ(copyTop->buddy.Get(), copyInner); // inside the tree: the copy
    EXPECT_EQ(copyInner->other.Get(), copy);
    // The position was set on the transform and not in a described field, and it is copied as
    // well.
    EXPECT_EQ(copyInner->transform().localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(ObjectTest, find_searches_active_objects_by_name_with_any_characters)
{
    Engine engine;
    auto* a = engine.CreateGameObject("ม1เล่ม1");
    auto* b = engine.CreateGameObject("Image (1) & more", &a->transform());
    EXPECT_EQ(engine.Find("ม1เล่ม1"), a);
    // Spaces, brackets and the ampersand count as plain characters of the name; only the slash in
    // the next check separates a parent from its child.
    EXPECT_EQ(engine.Find("Image (1) & more"), b);
    EXPECT_EQ(engine.Find("ม1เล่ม1/Image (1) & more"), b);
    b->SetActive(false);
    // The engine's search passes over inactive objects, while a search from the parent's transform
    // still finds the inactive child.
    EXPECT_EQ(engine.Find("Image (1) & more"), nullptr);
    EXPECT_EQ(a->transform().Find("Image (1) & more"), &b->transform());
}
