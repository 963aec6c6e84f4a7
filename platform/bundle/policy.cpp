#include "platform/bundle/policy.hpp"

#include "platform/core/scene_data.hpp"
#include "platform/media/video.hpp"

#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Policy {
    // The engine's primitives that marker content is built from. Image targets are not among them:
    // markers belong to the AR screen, never to its content.
    std::set<std::string, std::less<>> exact{
        "Canvas",   "CanvasGroup", "Graphic",  "Text",   "Image",  "RawImage",    "Selectable",
        "Button",   "Toggle",      "Slider",   "InputField", "Dropdown", "FormulaField", "Scrollbar", "ScrollRect", "EventTrigger", "Camera", "AudioSource",
        "VideoPlayer", "Animator", "Animation", "BoxCollider", "SphereCollider", "CapsuleCollider", "BoxCollider2D",
        "MeshFilter", "Rigidbody",
    };
    // Every kind of collider and renderer.
    std::set<std::string, std::less<>> families{"Collider", "Renderer"};
};

Policy& ThePolicy()
{
    static Policy policy;
    return policy;
}

Error Refuse(const std::string& path, const std::string& what) { return MakeError(path + ": " + what); }

struct ObjectAt {
    const Json* data;
    std::string path;
};

// Every object of a template with its path, parents before children, in document order. The
// builder names an object the same way; the depth was bounded before this runs.
std::vector<ObjectAt> ObjectsOf(const Json& root)
{
    std::vector<ObjectAt> objects;
    std::vector<std::pair<const Json*, std::string>> stack{{&root, ""}};
    while (!stack.empty()) {
        auto [node, parent] = stack.back();
        stack.pop_back();
        if (!node->is_object())
            continue;
        std::string name = "GameObject";
        if (auto it = node->find("name"); it != node->end() && it->is_string())
            name = it->get<std::string>();
        std::string path = parent.empty() ? name : parent + "/" + name;
        objects.push_back({node, path});
        if (auto it = node->find("children"); it != node->end() && it->is_array())
            for (auto child = it->rbegin(); child != it->rend(); ++child)
                stack.push_back({&*child, path});
    }
    return objects;
}

bool IsCall(const Json& v)
{
    return v.is_object() && v.contains("target") && v.contains("operation") && v["operation"].is_string();
}

// A binding's target and its object arguments must be objects of this template, named by path.
Result<void> CheckCall(const Json& call, const std::set<std::string>& paths, const std::string& where)
{
    const Json& target = call["target"];
    if (!target.is_string())
        return MakeError(where + ": a binding target must name an object of the template by its path");
    if (!paths.contains(target.get<std::string>()))
        return MakeError(where + ": binding target '" + target.get<std::string>() + "' is not inside the template");
    if (auto it = call.find("component"); it != call.end() && it->is_string()) {
        const TypeInfo* type = Registry::Instance().FindType(it->get<std::string>());
        if (type && type->component && !AllowedInBundles(*type))
            return MakeError(where + ": binding to type '" + type->name + "' is not allowed in content bundles");
    }
    std::vector<const Json*> args;
    if (auto it = call.find("argument"); it != call.end())
        args.push_back(&*it);
    if (auto it = call.find("args"); it != call.end() && it->is_array())
        for (const auto& a : *it)
            args.push_back(&a);
    for (const Json* a : args) {
        if (!a->is_object() || a->contains("asset"))
            continue;
        if (a->contains("$ref"))
            return MakeError(where + ": a binding argument must name an object of the template by its path");
        if (auto it = a->find("object"); it != a->end()) {
            if (!it->is_string())
                return MakeError(where + ": a binding argument must name an object of the template by its path");
            if (!it->get<std::string>().empty() && !paths.contains(it->get<std::string>()))
                return MakeError(where + ": binding argument '" + it->get<std::string>() +
                                 "' is not inside the template");
        }
    }
    return {};
}

// The bindings anywhere in a component's fields, also in lists of records.
// NOTE: a binding is known by the keys the event-list reader requires ("target" and "operation");
// a record that happened to carry both is held to the same rule, which only ever refuses more.
Result<void> CheckCallsIn(const Json& component, const std::string& typeName, const std::set<std::string>& paths,
                          const std::string& path)
{
    for (auto field = component.begin(); field != component.end(); ++field) {
        if (field.key() == "type" || field.key() == "enabled")
            continue;
        std::string where = path + ": " + typeName + "." + field.key();
        std::vector<const Json*> stack{&field.value()};
        while (!stack.empty()) {
            const Json* v = stack.back();
            stack.pop_back();
            if (IsCall(*v)) {
                if (auto r = CheckCall(*v, paths, where); !r)
                    return r;
            } else if (v->is_structured()) {
                for (const auto& element : *v)
                    stack.push_back(&element);
            }
        }
    }
    return {};
}

// A video player of a template is pointed by the content manager at the content's own video folder
// under the last "/"-separated piece of its url, before any player opens it; authors write the
// address the video came from ("http://host/x/intro.mp4") or its plain name ("intro.mp4"). That
// piece must be a plain file name: a path, or an address with its own protocol (the media reader
// takes those too), would play files and addresses outside the content.
bool IsVideoUrl(const std::string& url)
{
    const std::string name = url.substr(url.rfind('/') + 1);
    if (name == "." || name == "..")
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':')
            return false;
    return true;
}

void Gather(const GameObject& object, std::set<const Object*>& inside)
{
    inside.insert(&object);
    inside.insert(&object.transform());
    for (const auto& c : object.components())
        inside.insert(c.get());
    for (const auto& child : object.children())
        Gather(*child, inside);
}

} // namespace

void AllowInBundles(std::initializer_list<std::string_view> typeNames)
{
    for (auto name : typeNames)
        ThePolicy().exact.emplace(name);
}

bool AllowTypeInBundles(std::string_view typeName)
{
    ThePolicy().exact.emplace(typeName);
    return true;
}

void AllowFamilyInBundles(std::string_view baseTypeName) { ThePolicy().families.emplace(baseTypeName); }

bool AllowedInBundles(const TypeInfo& type)
{
    const Policy& policy = ThePolicy();
    if (policy.exact.contains(type.name))
        return true;
    for (const TypeInfo* t = &type; t; t = t->base)
        if (policy.families.contains(t->name))
            return true;
    return false;
}

Result<void> CheckTemplateData(const Json& templateRoot)
{
    std::vector<ObjectAt> objects = ObjectsOf(templateRoot);
    std::set<std::string> paths;
    for (const auto& o : objects)
        paths.insert(o.path);
    for (const auto& [data, path] : objects) {
        auto list = data->find("components");
        if (list == data->end() || !list->is_array())
            continue;
        for (const auto& c : *list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                continue; // the builder refuses it with its own message
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = Registry::Instance().Find(typeName);
            if (!type)
                return Refuse(path, "unknown component type '" + typeName + "'");
            if (!AllowedInBundles(*type))
                return Refuse(path, "type '" + typeName + "' is not allowed in content bundles");
            if (auto url = c.find("url"); url != c.end() && type->name == "VideoPlayer")
                if (!url->is_string() || !IsVideoUrl(url->get<std::string>()))
                    return Refuse(path, "VideoPlayer.url " + url->dump() + " does not end in the plain name of a video file");
            if (auto r = CheckCallsIn(c, typeName, paths, path); !r)
                return r;
        }
    }
    return {};
}

Result<void> CheckTemplateReferences(const GameObject& root, const std::vector<const GameObject*>& templates)
{
    std::set<const Object*> inside;
    Gather(root, inside);
    for (const GameObject* named : templates)
        Gather(*named, inside);
    WriteContext written;
    WriteObjectTree(root, written);
    for (const Object* referenced : written.refs)
        if (referenced && !inside.contains(referenced))
            return Refuse(root.name, "a reference to " + referenced->DebugName() + " leaves the template");
    return {};
}

void KeepVideoFileNames(GameObject& root)
{
    for (VideoPlayer* player : root.GetComponentsInChildren<VideoPlayer>(true))
        player->url = player->url.substr(player->url.rfind('/') + 1);
}

} // namespace engine
