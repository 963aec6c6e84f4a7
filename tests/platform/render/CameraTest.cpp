/*
 * Checks how screen sizes are parsed and how cameras are read from scene data, sorted, picked as
 * main and used to convert between world, viewport and screen points. Most tests build a local
 * Engine, hang cameras on its objects through MakeCamera and then question the camera or the
 * static Screen and Camera functions, which answer for the engine the test has just built. Screen
 * points are in pixels from the bottom-left corner, viewport points run from 0 to 1 across the
 * camera's rectangle, and z in both is the distance ahead of the camera.
 */
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"

#include <gtest/gtest.h>
#include "platform/core/registry.hpp"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis alone, so callers choose it by unit: about
// 1e-2 for pixels, 1e-4 or finer for world units.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

EngineOptions WithScreen(const std::string& size)
{
    EngineOptions options;
    options.settings["screen"] = size;
    return options;
}

// The camera keeps its default fields, so a test sets just those it is about. The angles are in
// degrees.
Camera* MakeCamera(Engine& engine, const std::string& name, Vec3 position = {}, Vec3 euler = {})
{
    GameObject* object = engine.CreateGameObject(name);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles(euler);
    return object->AddComponent<Camera>();
}

TEST(ScreenSize, IsReadFromWidthByHeight)
{
    struct Case {
        const char* text;
        bool ok;
        ScreenSize size;
    };
    // A size is two positive whole numbers joined by one x with nothing around or after them. The
    // limit of 8192 is inclusive and holds for each side alone, which is why 8193x10 fails
    // although it has few pixels.
    const Case cases[] = {
        {"1080x1920", true, {1080, 1920}}, {"640x480", true, {640, 480}}, {"1x1", true, {1, 1}},
        {"0x100", false, {}},              {"100x0", false, {}},          {"-5x10", false, {}},
        {"1080", false, {}},               {"1080x", false, {}},          {"x1920", false, {}},
        {"10x10x", false, {}},             {"10 x 10", false, {}},        {"", false, {}},
        // The drawn screen is held whole in memory: a side past 8192 pixels is refused, not allocated.
        {"8192x8192", true, {8192, 8192}}, {"8193x10", false, {}},        {"10x40000", false, {}},
        {"100000x100000", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = ParseScreenSize(c.text);
        EXPECT_EQ(parsed.ok(), c.ok) << c.text;
        // The size may be read only from a successful parse. For refused texts the size in the
        // table is a filler and is not compared.
        if (c.ok && parsed.ok()) {
            EXPECT_EQ(*parsed, c.size) << c.text;
        }
    }
}

TEST(Screen, IsAPortraitPhoneUnlessTheRunSaysOtherwise)
{
    {
        Engine engine;
        EXPECT_EQ(Screen::size(), (ScreenSize{1080, 1920}));
    }
    {
        // The first engine is gone at the end of its block, so this one's setting is what Screen
        // reports.
        Engine engine(WithScreen("800x600"));
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Screen::height(), 600);
    }
}

TEST(Screen, MalformedSettingFallsBackToTheDefaultWithOneWarning)
{
    // The sink is made before the engine so that it is already there for a warning given during
    // construction.
    MemoryLogSink log;
    Engine engine(WithScreen("wide"));
    EXPECT_EQ(Screen::size(), (ScreenSize{1080, 1920}));
    // The repeated read is deliberate: the count below stays at 1 only if the bad setting is
    // reported once, not on each read.
    EXPECT_EQ(Screen::size(), (ScreenSize{1080, 1920}));
    EXPECT_EQ(log.Count("screen size 'wide'"), 1u);
}

TEST(Camera, HasTheDefaultsOfAPhoneCamera)
{
    Engine engine;
    Camera* camera = MakeCamera(engine, "Cam");
    // -1 has all 32 bits set, so a new camera sees each layer from 0 to 31.
    EXPECT_EQ(camera->cullingMask, -1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1000);
    EXPECT_FALSE(camera->orthographic);
    // The aspect is width over height, here 0.5625, so it is below 1 on a portrait screen.
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
}

TEST(Camera, FieldsAreReadFromSceneData)
{
    // Where the test above pins a default, the value here differs from it, so a field the loader
    // skipped would show up.
    Json objects = Json::parse(R"([{"name": "LockCamera", "tag": "MainCamera", "components": [
        {"type": "Camera", "depth": 2, "cullingMask": 256, "clearFlags": 3, "backgroundColor": [0, 0, 0, 1],
         "orthographic": true, "orthographicSize": 3.5, "fieldOfView": 40, "nearClipPlane": 0.01,
         "farClipPlane": 20, "rect": [0.25, 0, 0.5, 1]}]}])");
    auto built = BuildObjects(objects, "scenes/AR.json", nullptr);
    ASSERT_TRUE(built.ok()) << built.error().message;
    Camera* camera = (*built)[0]->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->depth, 2);
    EXPECT_EQ(camera->cullingMask, 256);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(camera->backgroundColor, (Color{0, 0, 0, 1}));
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.5f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 20);
    // The array gives x, y, width and height in that order, so 0.25 is the left edge and 0.5 the
    // width.
    EXPECT_FLOAT_EQ(camera->rect.x, 0.25f);
    EXPECT_FLOAT_EQ(camera->rect.width, 0.5f);
}

TEST(Camera, MalformedRectInSceneDataNamesTheField)
{
    // A rectangle needs four numbers and this one has two, so the whole build must fail instead of
    // filling in the rest.
    Json objects = Json::parse(R"([{"name": "Cam", "components": [{"type": "Camera", "rect": [0, 1]}]}])");
    auto built = BuildObjects(objects, "scenes/AR.json", nullptr);
    ASSERT_FALSE(built.ok());
    EXPECT_NE(built.error().message.find("scenes/AR.json"), std::string::npos) << built.error().message;
    EXPECT_NE(built.error().message.find("Cam"), std::string::npos) << built.error().message;
}

TEST(Camera, SeesTheLayersOfItsCullingMask)
{
    Engine engine;
    Camera* camera = MakeCamera(engine, "Cam");
    struct Case {
        int mask;
        int layer;
        bool seen;
    };
    // -257 is the complement of 256, every bit but bit 8: -257 & 256 is 0, so layer 8 is hidden
    // while 9 and 31 stay visible. Layers -1 and 32 have no bit in the mask and are unseen even by
    // a camera that sees everything.
    const Case cases[] = {
        {-1, 0, true},    {-1, 8, true},    {-1, 31, true},   {-257, 8, false}, {-257, 0, true},
        {-257, 9, true},  {-257, 31, true}, {256, 8, true},   {256, 0, false},  {256, 9, false},
        {0, 0, false},    {-1, -1, false},  {-1, 32, false},  {1 << 5, 5, true},
    };
    for (const auto& c : cases) {
        camera->cullingMask = c.mask;
        EXPECT_EQ(camera->Sees(c.layer), c.seen) << "mask " << c.mask << " layer " << c.layer;
    }
    GameObject* locked = engine.CreateGameObject("Locked");
    locked->layer = 8;
    camera->cullingMask = 256;
    EXPECT_TRUE(camera->Sees(*locked));
}

TEST(Camera, AllCamerasAreEnabledOnesInDepthOrderTiesByCreation)
{
    Engine engine;
    Camera* a = MakeCamera(engine, "A");
    Camera* b = MakeCamera(engine, "B");
    Camera* c = MakeCamera(engine, "C");
    Camera* d = MakeCamera(engine, "D");
    Camera* off = MakeCamera(engine, "Off");
    Camera* hidden = MakeCamera(engine, "Hidden");
    // Sorted by depth this gives b (-1), d (0), then a and c, which tie at 2 and keep their
    // creation order. The disabled and the hidden camera have the lowest depth, so either would
    // head the list if it were not left out.
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    d->depth = 0;
    off->depth = -5;
    off->SetEnabled(false);
    hidden->depth = -5;
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, d, a, c}));
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject)
{
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged, inactive and disabled cameras are all made before the right one, so ignoring
    // any of the three conditions would return the wrong camera.
    Camera* untagged = MakeCamera(engine, "Untagged");
    Camera* inactive = MakeCamera(engine, "Inactive");
    Camera* disabled = MakeCamera(engine, "Disabled");
    Camera* first = MakeCamera(engine, "First");
    Camera* second = MakeCamera(engine, "Second");
    for (Camera* c : {inactive, disabled, first, second})
        c->gameObject().tag = "MainCamera";
    inactive->gameObject().SetActive(false);
    disabled->SetEnabled(false);
    (void)untagged;
    EXPECT_EQ(Camera::main(), first);
    engine.Destroy(&first->gameObject());
    // A frame is run after Destroy before main is asked for again; the next tagged camera then
    // takes over.
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(Camera::main(), second);
}

TEST(Camera, ForwardPointLandsAtTheCentreOfItsRectangle)
{
    struct Case {
        const char* screen;
        Rect rect;
        bool orthographic;
        Vec3 expected;
    };
    // The rectangle is in fractions of the screen. On 800x600, {0.5, 0, 0.5, 1} covers x from 400
    // to 800 and the full height, so its centre is (600, 300); {0, 0.5, 1, 0.5} covers y from 300
    // to 600, centred on (400, 450).
    const Case cases[] = {
        {"1080x1920", {0, 0, 1, 1}, false, {540, 960, 7}},
        {"1080x1920", {0, 0, 1, 1}, true, {540, 960, 7}},
        {"800x600", {0.5f, 0, 0.5f, 1}, false, {600, 300, 7}},
        {"800x600", {0, 0.5f, 1, 0.5f}, true, {400, 450, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Engine engine(WithScreen(c.screen));
        Camera* camera = MakeCamera(engine, "Cam", {1, 2, -3}, {10, 30, 0});
        camera->rect = c.rect;
        camera->orthographic = c.orthographic;
        Vec3 ahead = camera->transform().position() + camera->transform().forward() * 7;
        ExpectNear(camera->WorldToScreenPoint(ahead), c.expected, 1e-2f);
        // Viewport (0.5, 0.5) is the middle of the camera's own rectangle, not of the screen, so
        // the answer is the same point for each rectangle in the table.
        ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 7}), ahead, 1e-4f);
    }
}

TEST(Camera, ScreenPointToRayRoundTripsThroughWorldToScreenPoint)
{
    const Vec3 screenPoints[] = {{0, 0, 0}, {1080, 1920, 0}, {100, 1500, 0}, {540, 960, 0}, {1000, 10, 0}};
    for (bool orthographic : {false, true}) {
        Engine engine;
        Camera* camera = MakeCamera(engine, "Cam", {0.5f, 1, -10}, {-15, 200, 5});
        camera->orthographic = orthographic;
        camera->orthographicSize = 4;
        for (Vec3 s : screenPoints) {
            SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic " : "perspective ") << s.x << "," << s.y);
            Ray ray = camera->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
            // The ray starts on the near plane, not at the camera's position, so the origin
            // projects back with nearClipPlane as its z.
            ExpectNear(camera->WorldToScreenPoint(ray.origin), {s.x, s.y, camera->nearClipPlane}, 2e-2f);
            // Only x and y are compared: 25 is measured along the ray, and in perspective a ray
            // away from the centre leans off the forward axis, so its depth there is less than 25
            // plus the near distance.
            Vec3 far = camera->WorldToScreenPoint(ray.GetPoint(25));
            EXPECT_NEAR(far.x, s.x, 2e-2f);
            EXPECT_NEAR(far.y, s.y, 2e-2f);
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint({s.x, s.y, 12})), {s.x, s.y, 12}, 2e-2f);
        }
    }
}

TEST(Camera, PerspectiveViewWidensWithDistanceByTheFieldOfView)
{
    Engine engine;
    Camera* camera = MakeCamera(engine, "Cam");
    // Half of a 90 degree view rises by tan 45 = 1 per unit of distance, so at distance 10 the top
    // edge is at y = 10.
    camera->fieldOfView = 90;
    // A 90 degree view is as high as it is far away.
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 1, 10}), {0, 10, 10}, 1e-4f);
    // The field of view is the vertical one; the horizontal half is that times the aspect, here 10
    // * 0.5625 = 5.625.
    ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 10}), {10 * camera->aspect(), 0, 10}, 1e-4f);
    ExpectNear(camera->WorldToScreenPoint({0, 10, 10}), {540, 1920, 10}, 1e-2f);
}

TEST(Camera, OrthographicSizeIsHalfTheViewHeight)
{
    Engine engine(WithScreen("1000x500"));
    Camera* camera = MakeCamera(engine, "Cam");
    camera->orthographic = true;
    // The screen is twice as wide as high, so a half height of 5 gives a half width of 10. 500
    // pixels over 10 units make 50 pixels a unit: y = 5 lands at 250 + 5 * 50 = 500.
    camera->orthographicSize = 5;
    // The view is 10 high and 20 wide at every distance.
    for (float distance : {1.0f, 50.0f}) {
        ExpectNear(camera->WorldToScreenPoint({0, 5, distance}), {500, 500, distance}, 1e-2f);
        ExpectNear(camera->WorldToScreenPoint({-10, -5, distance}), {0, 0, distance}, 1e-2f);
        ExpectNear(camera->ViewportToWorldPoint({1, 1, distance}), {10, 5, distance}, 1e-4f);
    }
    // Orthographic rays all run along the camera's forward axis; it is the origin that moves with
    // the pixel, here to the bottom-right corner of the view.
    Ray ray = camera->ScreenPointToRay({1000, 0, 0});
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f);
    ExpectNear(ray.origin, {10, -5, camera->nearClipPlane}, 1e-4f);
}

TEST(Camera, ScaleOfTheCameraObjectDoesNotChangeItsView)
{
    Engine engine;
    Camera* camera = MakeCamera(engine, "Cam", {0, 0, -5});
    Vec3 before = camera->WorldToScreenPoint({1, 2, 3});
    camera->transform().SetLocalScale({3, 3, 3});
    // A uniform scale would cancel out of x and y in perspective, so z is the telling part: the
    // point is 8 units ahead and would come out nearer if the scale entered the view.
    ExpectNear(camera->WorldToScreenPoint({1, 2, 3}), before, 1e-3f);
}

} // namespace

TEST(Camera, ItsTargetTextureSizeReadsWithoutDrawing)
{
    Engine engine;
    auto* camera = engine.CreateGameObject("Shape")->AddComponent<Camera>();
    // A failed read is reported and gives a null Json, so the comparison fails too instead of
    // reading a missing value.
    auto size = [&] {
        auto value = ReadMemberValue(*camera, "targetTextureSize");
        EXPECT_TRUE(value.ok());
        return value.ok() ? *value : Json();
    };
    // A camera without a target texture reads as size zero, not as an error.
    EXPECT_EQ(size(), Json::parse("[0, 0]"));
    camera->targetTexture = std::make_shared<RenderTexture>(1080, 1920);
    EXPECT_EQ(size(), Json::parse("[1080, 1920]"));
    EXPECT_EQ(camera->targetTexture->drawnFrame, 0) << "asking for the size draws nothing";
}
