// Test support for the lesson activities, on the shared activity fixture: short JSON forms for the
// small scenes these tests write by hand, a scene load at a frame time of the test's choosing, and
// the few reads the shared fixture leaves out (a component by reference, an object shown or hidden
// by the test itself).
#pragma once

#include "../support/ActivityFixture.hpp"
#include "../support/SceneBuilder.hpp"

#include "platform/core/codecs.hpp"
#include "platform/core/registry.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lesson_test {

using engine::Json;
using testing_support::scene::Paths;
using testing_support::scene::Repeat;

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

class LessonTest : public testing_support::ActivityTest {
protected:
    using ActivityTest::Call;

    // Copies one of the tests' sound files into the project as "assets/sounds/<name>".
    void Sound(const std::string& name)
    {
        project.File("assets/sounds/" + name,
                     testing_support::ReadText(testing_support::fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio" / name));
    }

    // Opens a scene of these root objects and runs its first frame.
    void Load(const Json& roots, double frameTime = 1.0 / 60.0, std::map<std::string, std::string> settings = {})
    {
        Open(roots, 1, {.settings = std::move(settings), .frameTime = frameTime});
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
    void SetShown(const std::string& path, bool shown) { At(path)->SetActive(shown); }
    void Call(engine::Component& c, const std::string& operation, const std::vector<engine::Value>& args = {})
    {
        auto r = engine::CallOperation(c, operation, args);
        ASSERT_TRUE(r.ok()) << operation << ": " << r.error().message;
    }
};

} // namespace lesson_test
