// Test support for the lesson activities: scene objects written as JSON values, and a fixture that
// loads one scene, runs its frames and reaches its objects by path, hidden ones included.
#pragma once

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "platform/core/codecs.hpp"
#include "platform/core/registry.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace lesson_test {

using engine::Json;

// One scene object: its name, components, children and whether it is active.
inline Json Obj(const std::string& name, Json components = Json::array(), Json children = Json::array(),
                bool active = true)
{
    // A brace-initialised `{}` comes in as null: no components, no children.
    if (components.is_null())
        components = Json::array();
    if (children.is_null())
        children = Json::array();
    Json o = {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    if (!active)
        o["active"] = false;
    return o;
}

// A button whose click calls `operation` of `component` on the object at `target`, with `args`.
inline Json ClickTo(const std::string& target, const std::string& component, const std::string& operation,
                    Json args = Json::array())
{
    Json call = {{"target", target}, {"component", component}, {"operation", operation}};
    if (!args.empty())
        call["args"] = std::move(args);
    return {{"type", "Button"}, {"onClick", Json::array({call})}};
}

// `count` paths "<prefix><from>" ... as a list.
inline Json Paths(const std::string& prefix, int from, int count, const std::string& suffix = "")
{
    Json list = Json::array();
    for (int i = from; i < from + count; ++i)
        list.push_back(prefix + std::to_string(i) + suffix);
    return list;
}

inline Json Nulls(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(nullptr);
    return list;
}

// An engine on a project with a frame time of the test's choosing.
class LessonApp {
public:
    LessonApp(const testing_support::TempProject& project, double frameTime,
              std::map<std::string, std::string> settings)
    {
        dataRoot = testing_support::FreshFolder("vantrel-data");
        engine::EngineOptions e;
        e.projectRoot = project.root;
        e.dataRoot = dataRoot;
        e.frameTime = frameTime;
        e.settings = std::move(settings);
        engine = std::make_unique<engine::Engine>(e);
    }
    void Frames(int n)
    {
        auto r = engine->RunFrames(n);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    engine::MemoryLogSink log; // declared before the engine: it outlives it
    testing_support::fs::path dataRoot;
    std::unique_ptr<engine::Engine> engine;
};

class LessonTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ResetAppStatics(); }
    void TearDown() override
    {
        app.reset();
        testing_support::ResetAppStatics();
    }

    // Copies one of the tests' sound files into the project as "assets/sounds/<name>".
    void Sound(const std::string& name)
    {
        project.File("assets/sounds/" + name,
                     testing_support::ReadText(testing_support::fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio" / name));
    }

    // Loads a scene of these root objects and runs its first frame.
    void Load(const Json& roots, double frameTime = 1.0 / 60.0, std::map<std::string, std::string> settings = {})
    {
        project.Scene("Lesson", roots.dump());
        app = std::make_unique<LessonApp>(project, frameTime, std::move(settings));
        auto r = app->engine->LoadSceneNow("Lesson");
        ASSERT_TRUE(r.ok()) << r.error().message;
        app->Frames(1);
    }

    // The object at a path from a root, active or not; none when there is no such object.
    engine::GameObject* Object(const std::string& path) const
    {
        const size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (engine::GameObject* root : app->engine->Roots()) {
            if (root->name != rootName)
                continue;
            if (slash == std::string::npos)
                return root;
            if (engine::Transform* t = root->transform().Find(path.substr(slash + 1)))
                return &t->gameObject();
        }
        return nullptr;
    }
    template <typename T>
    T& Get(const std::string& path) const
    {
        engine::GameObject* o = Object(path);
        if (!o)
            throw std::runtime_error("no object " + path);
        T* c = o->GetComponent<T>();
        if (!c)
            throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool Shown(const std::string& path) const
    {
        engine::GameObject* o = Object(path);
        return o && o->activeInHierarchy();
    }
    void SetShown(const std::string& path, bool shown) { Object(path)->SetActive(shown); }
    void Call(engine::Component& c, const std::string& operation, const std::vector<engine::Value>& args = {})
    {
        auto r = engine::CallOperation(c, operation, args);
        ASSERT_TRUE(r.ok()) << operation << ": " << r.error().message;
    }

    testing_support::TempProject project;
    std::unique_ptr<LessonApp> app;
};

} // namespace lesson_test
