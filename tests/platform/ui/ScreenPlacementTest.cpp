// Screen-space content stands in screen pixels: a root canvas drawn over the cameras puts the world
// coordinates below it at the pixels where they are drawn, whatever its data and its parents say,
// and the pointer reaches colliders there at their on-screen place.
#include "platform/engine/engine.hpp"
#include "platform/core/object_path.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/ui.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

class Pressed : public Component {
public:
    void OnMouseDown() override { journal.push_back(gameObject().name); }
};

class ScreenPlacementTest : public CoreTest {
protected:
    // Builds scene data into the world.
    GameObject* Build(const std::string& json)
    {
        auto built = BuildObjects(Json::parse("[" + json + "]"), "test", static_cast<AssetStore*>(nullptr));
        EXPECT_TRUE(built.ok()) << built.error().message;
        GameObject* root = built->front().get();
        engine.AdoptAll(std::move(*built));
        return root;
    }
    Vec3 At(const std::string& path) { return FindByPath(engine.Roots(), path)->transform().position(); }
    void Press(Vec2 at)
    {
        journal.clear();
        engine.input().QueueMouse(0, true, at);
        ASSERT_TRUE(engine.Step().ok());
        engine.input().QueueMouse(0, false, at);
        ASSERT_TRUE(engine.Step().ok());
    }

    Engine engine{EngineOptions{.settings = {{"screen", "720x1280"}}}};
};

// A canvas whose own data, and the 3D object it lies under, would put it elsewhere.
const char* kMovedCanvas = R"({"name": "Model", "transform": {"position": [3, -2, 40], "rotation": [0, 30, 0],
    "scale": [2, 2, 2]},
  "children": [{"name": "Canvas", "transform": {"position": [10, 20, 30], "rotation": [0, 0, 45], "scale": [0.5, 0.5, 1]},
    "rect": {"sizeDelta": [500, 300]},
    "components": [{"type": "Canvas", "renderMode": %d}],
    "children": [
      {"name": "Corner", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 50], "sizeDelta": [40, 40]}},
      {"name": "Centre", "rect": {"anchoredPosition": [0, 0]},
       "children": [{"name": "Dot", "transform": {"position": [25, -5, 0]}}]},
      {"name": "Inner", "rect": {}, "components": [{"type": "Canvas"}],
       "children": [{"name": "Tip", "rect": {"anchoredPosition": [7, 8]}}]}]}]})";

std::string MovedCanvas(int renderMode)
{
    char text[2048];
    std::snprintf(text, sizeof text, kMovedCanvas, renderMode);
    return text;
}

} // namespace

TEST_F(ScreenPlacementTest, world_coordinates_under_a_screen_space_canvas_are_screen_pixels)
{
    for (int renderMode : {0, 1}) {
        SCOPED_TRACE(renderMode);
        GameObject* model = Build(MovedCanvas(renderMode));
        // The screen is 720 x 1280; the canvas covers it.
        EXPECT_EQ(At("Model/Canvas"), (Vec3{360, 640, 0}));
        const Vec3 corner = At("Model/Canvas/Corner");
        EXPECT_NEAR(corner.x, 100, 1e-3);
        EXPECT_NEAR(corner.y, 50, 1e-3);
        EXPECT_EQ(At("Model/Canvas/Centre"), (Vec3{360, 640, 0}));
        EXPECT_EQ(At("Model/Canvas/Centre/Dot"), (Vec3{385, 635, 0}));
        // A canvas inside another is part of it, not a screen of its own.
        EXPECT_EQ(At("Model/Canvas/Inner/Tip"), (Vec3{367, 648, 0}));
        // A script putting an object at a pointer pixel puts it there on screen too.
        Transform& dot = FindByPath(engine.Roots(), "Model/Canvas/Centre/Dot")->transform();
        dot.SetPosition({600, 90, 0});
        auto rect = UiScreenRect(dot.gameObject());
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->x + rect->width / 2, 600, 1e-3);
        EXPECT_NEAR(rect->y + rect->height / 2, 90, 1e-3);
        // Moving what the canvas lies under moves nothing on the screen.
        model->transform().SetLocalPosition({-50, 7, 9});
        EXPECT_NEAR(dot.position().x, 600, 1e-3);
        engine.Destroy(model);
        ASSERT_TRUE(engine.Step().ok());
    }
    // A canvas in the world stays where its data puts it.
    Build(MovedCanvas(2));
    EXPECT_NE(At("Model/Canvas"), (Vec3{360, 640, 0}));
}

TEST_F(ScreenPlacementTest, the_pointer_reaches_a_collider_on_screen_space_content_where_it_is_drawn)
{
    engine.CreateGameObject("Camera")->AddComponent<Camera>();
    Build(R"({"name": "Canvas", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Canvas"}],
      "children": [{"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 300]},
                    "components": [{"type": "BoxCollider", "size": [60, 60, 1]}]}]})");
    FindByPath(engine.Roots(), "Canvas/Handle")->AddComponent<Pressed>();
    // A box straight ahead of the camera, in the world.
    GameObject* ball = engine.CreateGameObject("Ball");
    ball->transform().SetLocalPosition({0, 0, 10});
    ball->AddComponent<BoxCollider>();
    ball->AddComponent<Pressed>();
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {"on the handle", {200, 300}, {"Handle"}},
        {"inside its edge", {228, 272}, {"Handle"}},
        {"beside it", {240, 300}, {}},
        {"the world's box through the camera", {360, 640}, {"Ball"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.at);
        EXPECT_EQ(journal, c.pressed);
    }
}

TEST_F(ScreenPlacementTest, a_collider_on_a_screen_space_canvas_under_a_turned_model_is_reached_where_it_is_drawn)
{
    // Marker content: a model turned to lie flat on its marker, with its screen-space canvas inside.
    engine.CreateGameObject("Camera")->AddComponent<Camera>();
    Build(R"({"name": "Model", "transform": {"position": [3, -2, 40], "rotation": [-90, 0, 0], "scale": [2, 2, 2]},
      "children": [{"name": "Canvas", "rect": {"sizeDelta": [100, 100]}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 300]},
                      "components": [{"type": "BoxCollider", "center": [0, 100, 0], "size": [60, 60, 1]}]}]}]})");
    FindByPath(engine.Roots(), "Model/Canvas/Handle")->AddComponent<Pressed>();
    Press({200, 400});
    EXPECT_EQ(journal, (std::vector<std::string>{"Handle"}));
    Press({200, 300});
    EXPECT_EQ(journal, (std::vector<std::string>{}));
}
