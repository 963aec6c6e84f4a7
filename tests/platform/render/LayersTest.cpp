/*
 * Checks the setting of a layer on a whole object tree and the LayerMask helpers that turn layer
 * numbers and names into bits. A layer is a number from 0 to 31 and a mask an int with one bit for
 * each. Names have built-in values that work with no engine, and an engine's settings can add to
 * or replace them.
 */
#include "platform/render/layers.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/object.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace engine;

namespace {

TEST(Layers, SettingALayerReachesEveryDescendantInactiveOnesIncluded)
{
    Engine engine;
    GameObject* content = engine.CreateGameObject("Content");
    GameObject* model = engine.CreateGameObject("Model", &content->transform());
    GameObject* hidden = engine.CreateGameObject("Hidden", &content->transform());
    GameObject* underHidden = engine.CreateGameObject("Part", &hidden->transform());
    GameObject* label = engine.CreateGameObject("Label", &underHidden->transform());
    hidden->SetActive(false);
    // The deepest object starts on a layer of its own, which shows that the call overwrites layers
    // already set and does not stop below an inactive parent.
    label->layer = 5;
    GameObject* outside = engine.CreateGameObject("Outside");

    ASSERT_TRUE(SetLayerRecursively(*content, 8).ok());
    for (GameObject* o : {content, model, hidden, underHidden, label})
        EXPECT_EQ(o->layer, 8) << o->Path();
    EXPECT_EQ(outside->layer, 0);
    EXPECT_FALSE(hidden->activeSelf());

    ASSERT_TRUE(SetLayerRecursively(*hidden, 0).ok());
    // Only the subtree of the object passed in changes, so the parent keeps the 8 from the first
    // call.
    EXPECT_EQ(content->layer, 8);
    EXPECT_EQ(label->layer, 0);
}

TEST(Layers, LayerOutsideTheRangeIsRefusedAndChangesNothing)
{
    Engine engine;
    GameObject* content = engine.CreateGameObject("Content");
    GameObject* child = engine.CreateGameObject("Child", &content->transform());
    for (int layer : {-1, 32, 1000}) {
        auto r = SetLayerRecursively(*content, layer);
        ASSERT_FALSE(r.ok()) << layer;
        EXPECT_NE(r.error().message.find("Content"), std::string::npos) << r.error().message;
    }
    // A refused call leaves the root untouched as well as the child, so the range has to be
    // checked before the first object is written.
    EXPECT_EQ(content->layer, 0);
    EXPECT_EQ(child->layer, 0);
    EXPECT_TRUE(SetLayerRecursively(*content, 31).ok());
    EXPECT_EQ(child->layer, 31);
}

TEST(LayerMask, BitsOfLayers)
{
    EXPECT_EQ(LayerMask::Bit(0), 1);
    EXPECT_EQ(LayerMask::Bit(8), 256);
    // Bit 31 is the sign bit of a 32-bit int, so this valid mask is negative; test masks against
    // 0, not for being greater than 0.
    EXPECT_EQ(LayerMask::Bit(31), INT_MIN);
    // A layer out of range gives the empty mask, so it adds nothing when combined with others.
    EXPECT_EQ(LayerMask::Bit(-1), 0);
    EXPECT_EQ(LayerMask::Bit(32), 0);
    // The AR camera sees everything but the locked content, the lock camera only that.
    EXPECT_EQ(LayerMask::AllBut(8), -257);
    // Layer 40 has no bit to take away, so the full mask is left.
    EXPECT_EQ(LayerMask::AllBut(40), LayerMask::Everything);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::AllBut(8), 9));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::AllBut(8), 8));
}

TEST(LayerMask, BuiltInNamesResolveWithoutAnEngine)
{
    struct Case {
        const char* name;
        int layer;
    };
    // Names match by exact case, so "ui" is not "UI"; a name that is not known gives -1.
    const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                          {"Lock", 8},    {"ui", -1},           {"", -1},               {"Nope", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(99), "");
    // The unknown name is skipped without spoiling the rest: 32 | 256 = 288.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Lock", "Nope"}), (1 << 5) | (1 << 8));
}

TEST(LayerMask, RunSettingsNameAndRenameLayers)
{
    EngineOptions options;
    options.settings["layer.9"] = "Labels";
    options.settings["layer.8"] = "LockedContent";
    Engine engine(options);
    EXPECT_EQ(LayerMask::NameToLayer("Labels"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("LockedContent"), 8);
    // A rename replaces the built-in name, so the old one no longer resolves, while layers the
    // settings don't mention keep theirs.
    EXPECT_EQ(LayerMask::NameToLayer("Lock"), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Labels");
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

} // namespace
