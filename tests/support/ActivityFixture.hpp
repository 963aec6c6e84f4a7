// Test support: one fixture for the activities' tests. It resets the app's statics around each test,
// opens a scene made of a built object list (at a frame time of the test's choosing), adopts content
// trees into the running scene, steps frames, calls bound operations by name, presses and taps
// through the UI's pointer path, and reads fields as the runner's `expect field` reads them.
//
//   class QuizTest : public testing_support::ActivityTest {};   // At(path) finds inactive objects too
//   TEST_F(QuizTest, ...)
//   {
//       Open(scene::Objects({QuizContent()}));
//       Call("Quiz", "SelectChoi1");
//       Press("Canvas/Send");
//       EXPECT_TRUE(Shown("Quiz/CanvasPoint"));
//   }
#pragma once

#include "AppFixture.hpp"
#include "AppStatics.hpp"
#include "SceneBuilder.hpp"

#include "platform/core/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

class ActivityTest : public testing::Test {
protected:
    void SetUp() override { ResetAppStatics(); }
    void TearDown() override
    {
        app.reset();
        ResetAppStatics();
    }

    // Opens a scene of these objects as a run opens its first scene, then runs `frames` frames (the
    // first frame runs the components' starts).
    void Open(const engine::Json& objects, int frames = 1, HarnessOptions options = {})
    {
        project.Scene(sceneName, objects.dump());
        app = std::make_unique<AppHarness>(project, std::move(options));
        app->Load(sceneName);
        if (frames > 0)
            Frames(frames);
    }

    // Builds a content tree (one object, or a list of objects) and adopts it into the running scene
    // under the object at `parentPath` (or as roots), as content placed at run time is; hooks run
    // as they do for such content. The first adopted object, or none when the data is refused.
    engine::GameObject* Adopt(const engine::Json& tree, const std::string& parentPath = "")
    {
        engine::Json list = tree.is_array() ? tree : engine::Json::array({tree});
        auto built = engine::BuildObjects(list, "adopted content", nullptr);
        if (!built.ok()) {
            ADD_FAILURE() << built.error().message;
            return nullptr;
        }
        engine::Transform* parent = nullptr;
        if (!parentPath.empty()) {
            engine::GameObject* p = At(parentPath);
            if (!p)
                return nullptr;
            parent = &p->transform();
        }
        engine::GameObject* first = built->empty() ? nullptr : built->front().get();
        app->engine->AdoptAll(std::move(*built), parent);
        return first;
    }

    // Opens a scene of these root objects and runs its first frame, with this frame time and these
    // run settings.
    void Load(const engine::Json& roots, double frameTime = 1.0 / 60.0, std::map<std::string, std::string> settings = {})
    {
        Open(roots, 1, {.settings = std::move(settings), .frameTime = frameTime});
    }

    // Copies one of the tests' sound files into the project as "assets/sounds/<name>".
    void Sound(const std::string& name)
    {
        project.File("assets/sounds/" + name, ReadText(fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio" / name));
    }

    void Frames(int n) { app->Frames(n); }

    // The object at a path from a root, active or not; a failure when there is none.
    engine::GameObject* At(const std::string& path)
    {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (auto* root : app->engine->Roots()) {
            if (root->name != rootName)
                continue;
            if (slash == std::string::npos)
                return root;
            if (engine::Transform* found = root->transform().Find(std::string_view(path).substr(slash + 1)))
                return &found->gameObject();
        }
        ADD_FAILURE() << "no object at '" << path << "'";
        return nullptr;
    }
    // True when the object at the path is active in the hierarchy (and so drawn and found by name).
    bool Shown(const std::string& path)
    {
        engine::GameObject* object = app->Find(path);
        return object && object->activeInHierarchy();
    }

    // The component of type T on the object at the path; a failure when there is none.
    template <typename T>
    T* On(const std::string& path)
    {
        engine::GameObject* object = At(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (object && !component)
            ADD_FAILURE() << "no such component on '" << path << "'";
        return component;
    }

    // The component of type T on the object at the path; the test stops when there is none.
    template <typename T>
    T& Get(const std::string& path)
    {
        T* component = On<T>(path);
        if (!component)
            throw std::runtime_error("no such component on " + path);
        return *component;
    }

    // Shows or hides the object at the path, as the test's own step rather than the content's.
    void SetShown(const std::string& path, bool shown) { At(path)->SetActive(shown); }

    // Calls an operation by name on the first component of the object at the path that has one of
    // that name, as a button's bound call does.
    void Call(const std::string& path, const std::string& operation, const std::vector<engine::Value>& args = {})
    {
        engine::GameObject* object = At(path);
        ASSERT_NE(object, nullptr);
        for (const auto& component : object->components()) {
            const engine::TypeInfo* type = component->typeInfo();
            if (!type || !type->FindOp(operation))
                continue;
            auto called = engine::CallOperation(*component, operation, args);
            ASSERT_TRUE(called.ok()) << path << " " << operation << ": " << called.error().message;
            return;
        }
        FAIL() << "no component on '" << path << "' has an operation '" << operation << "'";
    }

    // Calls an operation by name on this component.
    void Call(engine::Component& c, const std::string& operation, const std::vector<engine::Value>& args = {})
    {
        auto r = engine::CallOperation(c, operation, args);
        ASSERT_TRUE(r.ok()) << operation << ": " << r.error().message;
    }

    // A field or readable property of a component, by type name, as data holds it.
    engine::Json Field(const std::string& path, const std::string& typeName, const std::string& field)
    {
        engine::GameObject* object = At(path);
        const engine::TypeInfo* type = engine::Registry::Instance().Find(typeName);
        engine::Component* component = object && type ? object->GetComponent(*type) : nullptr;
        if (!component) {
            ADD_FAILURE() << "no " << typeName << " on '" << path << "'";
            return nullptr;
        }
        auto value = engine::ReadMemberValue(*component, field);
        if (!value.ok()) {
            ADD_FAILURE() << value.error().message;
            return nullptr;
        }
        return *value;
    }

    // A finger's tap at the centre of the button at the path, through the UI's hit test: down and up
    // in the pointer phase of the next frame. A button that is covered, off the screen or not
    // interactable is a failure, as it is for a pupil's finger.
    void Press(const std::string& path)
    {
        auto* button = On<engine::Button>(path);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsInteractable()) << path << " is not interactable";
        auto rect = engine::UiScreenRect(button->gameObject());
        ASSERT_TRUE(rect.has_value()) << path << " is not on a screen-space canvas";
        const engine::Vec2 centre{rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
        ASSERT_TRUE(engine::Screen::size().Contains(centre.x, centre.y)) << path << " is off the screen";
        engine::GameObject* hit = engine::UiRaycast(centre);
        ASSERT_EQ(engine::FindEventHandler<engine::PointerClickHandler>(hit), &button->gameObject())
            << path << " is covered by " << (hit ? hit->Path() : std::string("nothing that takes the pointer"));
        app->engine->input().QueueMouse(0, true, centre);
        app->engine->input().QueueMouse(0, false, centre);
        Frames(1);
    }

    // Finger 0 goes down at a screen point in one frame and up in the next.
    void Tap(engine::Vec2 point)
    {
        using engine::TouchPhase;
        app->engine->input().QueueTouches({engine::Touch{.fingerId = 0, .position = point, .phase = TouchPhase::Began}});
        Frames(1);
        app->engine->input().QueueTouches({engine::Touch{.fingerId = 0, .position = point, .phase = TouchPhase::Ended}});
        Frames(1);
    }

    // Where an object stands in the screen's plane: on overlay UI, its screen pixel.
    static engine::Vec2 Pixel(const engine::Transform& t) { return {t.position().x, t.position().y}; }

    // The centre of a UI object on the screen; a failure when it is not on a screen-space canvas.
    engine::Vec2 CentreOf(const std::string& path)
    {
        engine::GameObject* object = At(path);
        auto rect = object ? engine::UiScreenRect(*object) : std::nullopt;
        if (!rect) {
            ADD_FAILURE() << path << " is not on a screen-space canvas";
            return {};
        }
        return {rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
    }

    // A finger's drag through the UI's pointer path: down at the first point, then along each leg to
    // the next point in `steps` moves, one a frame, then `hold` frames still at the last point, and
    // up there.
    void Drag(const std::vector<engine::Vec2>& points, int steps = 6, int hold = 1)
    {
        ASSERT_FALSE(points.empty());
        auto& input = app->engine->input();
        input.QueueMouse(0, true, points.front());
        Frames(1);
        for (size_t leg = 1; leg < points.size(); ++leg)
            for (int step = 1; step <= steps; ++step) {
                const float t = static_cast<float>(step) / static_cast<float>(steps);
                input.QueueMouseMove(points[leg - 1] + (points[leg] - points[leg - 1]) * t);
                Frames(1);
            }
        Frames(hold);
        input.QueueMouse(0, false, points.back());
        Frames(1);
    }
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6, int hold = 1) { Drag({from, to}, steps, hold); }

    std::string sceneName = "Activity";
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

} // namespace testing_support
