// Test support: scene and content data built as JSON values rather than by joining strings, so that
// a test reads as the tree it makes and a stray quote cannot make another tree.
//
//   using namespace testing_support::scene;
//   Json quiz = Object("Quiz")
//       .With(Component("ScriptAnswerBtn").Set("Texts", Paths("Quiz/Labels/L", 0, 16)))
//       .Child(Object("Labels").Children(Numbered("L", 0, 16, [](Node n, int) { return n.With(Component("Text")); })))
//       .Data();
//
// References are written as object paths from the root of the list ("Quiz/Labels/L0"); the object
// builder resolves them within the list it builds.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/scene_data.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support::scene {

using engine::Json;

// One component of an object: its type and the fields the data gives it.
class Component {
public:
    explicit Component(std::string type) { data_["type"] = std::move(type); }

    Component& Set(const std::string& field, engine::Json value)
    {
        data_[field] = std::move(value);
        return *this;
    }
    const engine::Json& Data() const { return data_; }

private:
    engine::Json data_ = engine::Json::object();
};

// One object with its components and children.
class Node {
public:
    explicit Node(std::string name) { data_["name"] = std::move(name); }

    Node& Inactive() { return Active(false); }
    Node& Active(bool active)
    {
        data_["active"] = active;
        return *this;
    }
    // Any other key of an object's data (a layer, a tag, a rect transform...).
    Node& Set(const std::string& key, engine::Json value)
    {
        data_[key] = std::move(value);
        return *this;
    }
    Node& With(const Component& component)
    {
        data_["components"].push_back(component.Data());
        return *this;
    }
    Node& Child(const Node& child)
    {
        data_["children"].push_back(child.Data());
        return *this;
    }
    Node& Children(const std::vector<Node>& children)
    {
        for (const auto& child : children)
            Child(child);
        return *this;
    }
    const engine::Json& Data() const { return data_; }

private:
    engine::Json data_ = engine::Json::object();
};

inline Node Object(std::string name) { return Node(std::move(name)); }

// A UI object placed by its anchored position and its size within its parent's rectangle.
inline Node Rect(std::string name, engine::Vec2 at, engine::Vec2 size)
{
    return Object(std::move(name)).Set("rect", {{"anchoredPosition", {at.x, at.y}}, {"sizeDelta", {size.x, size.y}}});
}

// Objects named `prefix` + k for k = first..last (names such as "L0".."L16" or "Image (1)" with a
// suffix), each passed through `shape` to give it components or children.
inline std::vector<Node> Numbered(const std::string& prefix, int first, int last,
                                  const std::function<Node(Node, int)>& shape = {}, const std::string& suffix = "")
{
    std::vector<Node> out;
    for (int k = first; k <= last; ++k) {
        Node node(prefix + std::to_string(k) + suffix);
        out.push_back(shape ? shape(std::move(node), k) : std::move(node));
    }
    return out;
}

// Object paths `prefix` + k (+ `suffix`) for k = first..last, as a reference list field.
inline engine::Json Paths(const std::string& prefix, int first, int last, const std::string& suffix = "")
{
    engine::Json out = engine::Json::array();
    for (int k = first; k <= last; ++k)
        out.push_back(prefix + std::to_string(k) + suffix);
    return out;
}

// A list of `count` copies of `value` (an array field the content gives at its full length).
inline engine::Json Repeat(const engine::Json& value, int count)
{
    engine::Json out = engine::Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(value);
    return out;
}

// The short JSON form of one object, for the small scenes a test writes by hand: its name,
// components, children and whether it is active.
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

// A button component whose click calls `operation` of `component` on the object at `target`, with
// `args`.
inline Json ClickTo(const std::string& target, const std::string& component, const std::string& operation,
                    Json args = Json::array())
{
    Json call = {{"target", target}, {"component", component}, {"operation", operation}};
    if (!args.empty())
        call["args"] = std::move(args);
    return {{"type", "Button"}, {"onClick", Json::array({call})}};
}

// The object list of a scene or of a content tree.
inline engine::Json Objects(const std::vector<Node>& roots)
{
    engine::Json out = engine::Json::array();
    for (const auto& root : roots)
        out.push_back(root.Data());
    return out;
}

} // namespace testing_support::scene
