/*
 * Turns project folders and JSON object lists into GameObject trees, and trees back into JSON. A
 * text passes a depth check and the parser, and a scene's texts also get their settings filled in.
 * BuildObject then makes objects, components and children recursively, while anchored positions
 * and reference fixups wait until the tree stands. A copy takes the same road: the tree is written
 * as JSON, built again, paired with its original and only then fixed up. Failures travel as Result
 * values, and the first one drops the partly built tree. Asset factories and scheme resolvers sit
 * in two process-wide tables.
 */
#include "platform/core/scene_data.hpp"

#include "platform/core/object_path.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/text.hpp"
#include "platform/core/world.hpp"

#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// ---- Assets ------------------------------------------------------------------------------------

static std::map<std::string, AssetFactory>& Factories()
{
    // Made on first use, so a registration that runs during static initialization of another
    // source file finds the map ready.
    static std::map<std::string, AssetFactory> factories;
    return factories;
}

// The key must carry its dot, as in ".png", because Load looks up what `extension()` returns.
// Registering an extension again replaces the earlier factory; assets already loaded keep what
// they were made from.
void RegisterAssetFactory(const std::string& extension, AssetFactory factory)
{
    Factories()[extension] = std::move(factory);
}

// A relative path inside the root: no absolute paths, no "..", no empty parts.
static bool IsContainedPath(const std::string& path)
{
    // A NUL byte would end the path early in a system call, so the file opened could differ from
    // the path checked.
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos)
        return false;
    // Whole parts are compared: "ui/../a.png" is refused, while "ui/..a.png" passes as an ordinary
    // file name.
    for (const auto& part : Split(path, '/'))
        if (part.empty() || part == "." || part == "..")
            return false;
    return true;
}

// A successful load is kept under the path as written, so later calls share the same Asset object.
// Failures are not kept, and a file that appears later can still be loaded.
Result<std::shared_ptr<Asset>> AssetStore::Load(const std::string& path)
{
    // A path enters the cache only after passing the checks below, so a hit need not repeat them.
    if (auto it = loaded_.find(path); it != loaded_.end())
        return it->second;
    if (!IsContainedPath(path))
        return MakeError("asset path '" + path + "' must stay inside the project");
    fs::path file = root_ / path;
    // With an error code, a failing file query gives false instead of throwing, and is reported as
    // a missing asset like a directory would be.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return MakeError("missing asset '" + path + "'");
    std::shared_ptr<Asset> asset;
    auto& factories = Factories();
    // The match is exact: "icon.PNG" yields ".PNG" and does not find a factory registered for
    // ".png".
    if (auto it = factories.find(file.extension().string()); it != factories.end()) {
        auto made = it->second(file);
        if (!made)
            return MakeError("asset '" + path + "': " + made.error().message);
        asset = *made;
    } else {
        // A file type without a factory still gives a plain Asset, which carries its path and
        // name; the file itself is not read here.
        asset = std::make_shared<Asset>();
    }
    // Set after the factory ran, so these values win over its own. "ui/icon.png" gets the name
    // "icon".
    asset->path = path;
    asset->name = file.stem().string();
    loaded_[path] = asset;
    return asset;
}

// ---- Project -----------------------------------------------------------------------------------

// Whether arrays and objects nest deeper than `limit` anywhere in the text. A linear scan with a
// counter, so that it runs before anything that recurses over the document; brackets inside strings
// do not count. A text that is not valid JSON may be counted wrongly, but the parser refuses it then.
static bool NestsDeeperThan(std::string_view text, size_t limit)
{
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and let its brackets be counted.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With a limit of 2, "[[" passes and the third "[" returns at once, without reading
            // the rest.
            if (++depth > limit)
                return true;
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            // The check for depth above 0 matters because the counter is unsigned: a stray closing
            // bracket would otherwise wrap it to a huge value.
            --depth;
        }
    }
    return false;
}

Result<Json> ParseDataText(std::string_view text, const std::string& label, size_t maxDepth)
{
    if (NestsDeeperThan(text, maxDepth))
        return MakeError(label + ": nested deeper than " + std::to_string(maxDepth) + " levels");
    // The parser's byte offset becomes a line and a column, which an editor goes to.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n')
                ++line, column = 1;
            else
                ++column;
        }
        return MakeError(label + ": not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column));
    }
}

Result<Json> ReadJsonFile(const fs::path& file, const std::string& label)
{
    // Binary mode keeps line endings untranslated, so the parser's offsets match the bytes in the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return MakeError(label + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseDataText(buffer.str(), label);
}

static Result<std::string> SubstituteText(const std::string& text, const Settings& settings, const std::string& label)
{
    // One pass from left to right. In "Hi ${NAME}!" `start` is 3 and `end` is 9, the name is the 4
    // characters from 5, and the search goes on at 10. Inserted values are not scanned again, so a
    // "${" inside a value stays as text. A "${" without a closing brace is copied unchanged.
    std::string out;
    size_t at = 0;
    for (;;) {
        size_t start = text.find("${", at);
        if (start == std::string::npos) {
            out.append(text, at);
            return out;
        }
        size_t end = text.find('}', start + 2);
        if (end == std::string::npos) {
            out.append(text, at);
            return out;
        }
        std::string name = text.substr(start + 2, end - start - 2);
        auto it = settings.find(name);
        if (it == settings.end())
            return MakeError(label + ": unknown setting '" + name + "'");
        out.append(text, at, start - at);
        out += it->second;
        at = end + 1;
    }
}

Result<void> SubstituteSettings(Json& document, const Settings& settings, const std::string& label)
{
    // Works in place and recursively, on values but not on object keys. A replaced value remains a
    // JSON string even when it looks like a number. After an error the document may be partly
    // replaced, so callers drop it.
    if (document.is_string()) {
        // Most texts name no setting; they stay as they are.
        const std::string& text = document.get_ref<const std::string&>();
        if (text.find("${") == std::string::npos)
            return {};
        auto replaced = SubstituteText(text, settings, label);
        if (!replaced)
            return replaced.error();
        // `text` refers into the document and must not be used after this assignment.
        document = std::move(*replaced);
    } else if (document.is_array() || document.is_object()) {
        for (auto& element : document)
            if (auto r = SubstituteSettings(element, settings, label); !r)
                return r;
    }
    return {};
}

// Checks the whole of project.json before handing out a Project. Scene files are not opened here,
// so a listed scene without a file shows up first in ReadScene.
Result<std::unique_ptr<Project>> Project::Open(const fs::path& root, const Settings& overrides)
{
    auto doc = ReadJsonFile(root / "project.json", "project.json");
    if (!doc)
        return doc.error();
    auto project = std::make_unique<Project>();
    // An absolute root keeps scene and asset paths working if the process changes its working
    // directory later.
    project->root_ = fs::absolute(root);
    project->assets_ = AssetStore(project->root_);
    // The const `operator[]` inserts nothing and requires the key to exist, which is why
    // `contains` comes before each lookup of a key.
    const Json& d = *doc;
    if (!d.is_object() || !d.contains("scenes") || !d["scenes"].is_array())
        return MakeError("project.json: expected {\"scenes\": [...]}");
    for (const auto& s : d["scenes"]) {
        // The name is tested with ".json" added, the form in which ReadScene opens it. The
        // separate slash test keeps scenes directly in their folder, since a contained path may
        // have subfolders.
        if (!s.is_string() || !IsContainedPath(s.get<std::string>() + ".json") ||
            s.get<std::string>().find('/') != std::string::npos)
            return MakeError("project.json: a scene name must be a plain name");
        project->scenes_.push_back(s.get<std::string>());
    }
    if (project->scenes_.empty())
        return MakeError("project.json: no scenes");
    // The first listed scene is the default; "firstScene" may choose another one, but only from
    // the list.
    project->firstScene_ = project->scenes_.front();
    if (d.contains("firstScene")) {
        if (!d["firstScene"].is_string())
            return MakeError("project.json: \"firstScene\" must be a scene name");
        project->firstScene_ = d["firstScene"].get<std::string>();
        if (!project->HasScene(project->firstScene_))
            return MakeError("project.json: the first scene '" + project->firstScene_ + "' is not in \"scenes\"");
    }
    if (d.contains("settings") && !d["settings"].is_object())
        return MakeError("project.json: \"settings\" must be an object");
    // Settings are kept as text: a string goes in without its quotes, other values as their JSON
    // form, so 5 becomes "5" and true becomes "true".
    if (d.contains("settings"))
        for (auto it = d["settings"].begin(); it != d["settings"].end(); ++it)
            project->settings_[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
    // Applied after the project's own settings, so an override wins over a default of the same
    // name and may also add new names.
    for (const auto& [k, v] : overrides)
        project->settings_[k] = v;
    return project;
}

bool Project::HasScene(std::string_view name) const
{
    for (const auto& s : scenes_)
        if (s == name)
            return true;
    return false;
}

std::optional<std::string> Project::Setting(const std::string& name) const { return SettingIn(settings_, name); }

Result<Json> Project::ReadScene(const std::string& name) const
{
    std::string label = SceneLabel(name);
    auto doc = ReadJsonFile(root_ / "scenes" / (name + ".json"), label);
    if (!doc)
        return doc.error();
    // Runs over the whole file before the list is taken out, so an unknown setting outside
    // "objects" also fails the scene.
    if (auto r = SubstituteSettings(*doc, settings_, label); !r)
        return r.error();
    Json& d = *doc;
    // Both {"objects": ...} and a bare list are accepted. Whether "objects" really is a list is
    // checked later, in BuildObjectsIn.
    if (d.is_object() && d.contains("objects"))
        return std::move(d["objects"]);
    if (d.is_array())
        return std::move(d);
    return MakeError(label + ": expected {\"objects\": [...]}");
}

// ---- Building trees ----------------------------------------------------------------------------

namespace {

std::map<std::string, AssetResolver>& Schemes()
{
    static std::map<std::string, AssetResolver> schemes;
    return schemes;
}

// Serves loading and copying alike; the pointers that are set decide which kinds of reference and
// asset path it understands. It owns none of what they point to, so their targets must outlive its
// use.
class TreeReadContext : public ReadContext {
public:
    AssetStore* assets = nullptr;
    // When set, it takes every asset path, ahead of the schemes and the store.
    const AssetResolver* resolver = nullptr;
    const TemplateResolver* templates = nullptr;
    // Stays null during a copy, where references come as table entries; a non-empty path then
    // finds nothing.
    const std::vector<std::unique_ptr<GameObject>>* roots = nullptr;
    // Copies: originals by table index, and the map from originals to their copies.
    const std::vector<Object*>* copyTable = nullptr;
    // Filled by MapCopies between the build and the fixups. An original without an entry lies
    // outside the copied tree.
    std::map<const Object*, Object*> copies;
    // Objects found by path, none for a path that names no object.
    std::map<std::string, GameObject*, std::less<>> found;

    // Must not be called for a path before the root list is complete: a miss is remembered in
    // `found` as well, and would keep failing after the object was added.
    Result<Object*> ResolveObject(const Json& reference) override
    {
        // Honoured only while copying. In loaded data a lone "$ref" falls through and is refused
        // as not being a path.
        if (reference.is_object() && reference.contains("$ref") && copyTable) {
            const Json& entry = reference["$ref"];
            if (!entry.is_number_unsigned() || entry.get<unsigned long long>() >= copyTable->size())
                return Fail("bad copy reference");
            size_t index = entry.get<size_t>();
            Object* original = (*copyTable)[index];
            auto it = copies.find(original);
            // A target inside the tree gives its copy; a target outside it stays shared with the
            // original.
            return it != copies.end() ? it->second : original;
        }
        if (reference.is_object() && reference.contains("template")) {
            // The second test catches an empty function, which is what the default argument of
            // BuildObjects supplies.
            if (!templates || !*templates)
                return Fail("a template reference names a template of a content bundle, and this is no bundle");
            const Json& name = reference["template"];
            if (!name.is_string() || reference.size() != 1)
                return Fail("expected {\"template\": NAME}");
            auto named = (*templates)(name.get<std::string>());
            if (!named)
                return Fail(named.error().message);
            return static_cast<Object*>(*named);
        }
        if (!reference.is_string())
            return Fail("expected an object path");
        std::string path = reference.get<std::string>();
        // An empty path means "no object" and succeeds with null, unlike a path that finds
        // nothing.
        if (path.empty())
            return static_cast<Object*>(nullptr);
        // References are resolved once the whole tree is built, so a path finds the same object
        // every time: each one is looked up once. A long list of bindings to an object with many
        // siblings (downloaded content) otherwise scanned the siblings for every entry.
        auto known = found.find(path);
        if (known == found.end())
            known = found.emplace(path, roots ? FindByPath(*roots, path) : nullptr).first;
        if (GameObject* object = known->second)
            return static_cast<Object*>(object);
        return Fail("no object '" + path + "'");
    }

    Result<std::shared_ptr<Asset>> LoadAsset(const std::string& path, const std::type_info&) override
    {
        if (resolver) {
            auto asset = (*resolver)(path);
            if (!asset)
                return Fail(asset.error().message);
            return asset;
        }
        // For "pack:icons/a.png" the scheme is "pack", and its resolver gets the whole path,
        // prefix included. An unregistered prefix is no error here; the path goes on to the
        // project's store.
        if (size_t colon = path.find(':'); colon != std::string::npos)
            if (auto it = Schemes().find(path.substr(0, colon)); it != Schemes().end()) {
                auto asset = it->second(path);
                if (!asset)
                    return Fail(asset.error().message);
                return asset;
            }
        if (!assets)
            return Fail("no assets here to load '" + path + "'");
        auto asset = assets->Load(path);
        if (!asset)
            return Fail(asset.error().message);
        return asset;
    }
};

Result<void> ReadComponentFields(const Json& data, Component& component, const TypeInfo& type, ReadContext& ctx)
{
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        // BuildObject has handled these two already. Any other key must be a field of the type, so
        // a misspelt name fails the build instead of being ignored.
        if (key == "type" || key == "enabled")
            continue;
        const FieldInfo* field = type.FindField(key);
        ctx.member = type.name;
        if (!field)
            return ctx.Fail("unknown field '" + key + "' on " + type.name);
        ctx.member = type.name + "." + key;
        if (auto r = field->read(static_cast<Object*>(&component), it.value(), ctx); !r)
            return r;
    }
    // Cleared so that a later error on this object does not name the last field read.
    ctx.member.clear();
    return {};
}

Result<void> ReadTransform(const Json& t, Transform& transform, ReadContext& ctx)
{
    if (!t.is_object())
        return ctx.Fail("transform: expected an object");
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        ctx.member = "transform." + key;
        Result<void> r;
        if (key == "position") {
            Vec3 position;
            // Writes three floats starting at x, which relies on x, y and z lying next to each
            // other in that order. The setter below runs even after a failed read; the error then
            // drops the object.
            r = ReadFloats(it.value(), &position.x, 3, ctx);
            transform.SetLocalPosition(position);
        }
        else if (key == "rotation") {
            Vec3 euler;
            r = ReadFloats(it.value(), &euler.x, 3, ctx);
            transform.SetLocalRotation(Quat::Euler(euler));
        } else if (key == "quaternion") {
            // Four components in the order x, y, z, w, the form WriteObjectTree produces; it
            // spares copies a detour through Euler angles. If data gives both this and "rotation",
            // the one visited later wins.
            Quat rotation;
            r = ReadFloats(it.value(), &rotation.x, 4, ctx);
            transform.SetLocalRotation(rotation);
        } else if (key == "scale") {
            Vec3 scale;
            r = ReadFloats(it.value(), &scale.x, 3, ctx);
            transform.SetLocalScale(scale);
        } else
            r = ctx.Fail("unknown key");
        if (!r)
            return r;
    }
    ctx.member.clear();
    return {};
}

Result<void> ReadRect(const Json& t, Transform& transform, ReadContext& ctx, std::optional<Vec2>& anchored)
{
    if (!t.is_object())
        return ctx.Fail("rect: expected an object");
    // The presence of "rect" alone, even an empty one, makes this a rectangle transform.
    transform.isRect = true;
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        ctx.member = "rect." + key;
        Result<void> r;
        if (key == "anchorMin")
            r = ReadFloats(it.value(), &transform.anchorMin.x, 2, ctx);
        else if (key == "anchorMax")
            r = ReadFloats(it.value(), &transform.anchorMax.x, 2, ctx);
        else if (key == "sizeDelta")
            r = ReadFloats(it.value(), &transform.sizeDelta.x, 2, ctx);
        else if (key == "pivot")
            r = ReadFloats(it.value(), &transform.pivot.x, 2, ctx);
        else if (key == "anchoredPosition") {
            // Handed back rather than applied, because placing it needs the parent's rectangle,
            // and the object has no parent yet.
            Vec2 a;
            r = ReadFloats(it.value(), &a.x, 2, ctx);
            anchored = a;
        } else
            r = ctx.Fail("unknown key");
        if (!r)
            return r;
    }
    ctx.member.clear();
    return {};
}

// The raw pointer stays good while the tree is put together: moving a unique_ptr does not move the
// GameObject behind it.
struct PendingAnchor {
    Transform* transform;
    Vec2 anchored;
};

// Fills one object in the order own keys, components, children, calling itself for the children.
// An object's anchor is queued before those of its children. After a failure the queue may point
// into destroyed objects, so the caller must not run Finish then.
Result<std::unique_ptr<GameObject>> BuildObject(const Json& data, const std::string& parentPath, TreeReadContext& ctx,
                                                std::vector<PendingAnchor>& anchors)
{
    // A sibling built earlier left its own path in the shared context. Until this object's name is
    // known, errors name the parent.
    ctx.objectPath = parentPath;
    ctx.member.clear();
    if (!data.is_object())
        return ctx.Fail("expected an object");
    std::string name = "GameObject";
    if (data.contains("name")) {
        if (!data["name"].is_string())
            return ctx.Fail("\"name\" must be a text");
        name = data["name"].get<std::string>();
    }
    auto object = std::make_unique<GameObject>(name);
    // A child "Send" under "Canvas" becomes "Canvas/Send"; a root is just its name.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;
    std::optional<Vec2> anchored;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        ctx.member = key;
        if (key == "name" || key == "components" || key == "children")
            continue;
        if (key == "active") {
            bool active = true;
            if (auto r = ReadBool(v, active, ctx); !r)
                return r.error();
            object->SetActive(active);
        } else if (key == "tag") {
            if (auto r = ReadString(v, object->tag, ctx); !r)
                return r.error();
        } else if (key == "layer") {
            int layer = 0;
            if (auto r = ReadInt(v, layer, ctx); !r)
                return r.error();
            if (layer < 0 || layer > 31)
                return ctx.Fail("a layer lies in 0..31");
            object->layer = layer;
        } else if (key == "transform") {
            if (auto r = ReadTransform(v, object->transform(), ctx); !r)
                return r.error();
        } else if (key == "rect") {
            if (auto r = ReadRect(v, object->transform(), ctx, anchored); !r)
                return r.error();
        } else if (key == "//") {
            // a comment
        } else {
            return ctx.Fail("unknown key '" + key + "'");
        }
    }
    ctx.member.clear();
    if (anchored)
        anchors.push_back({&object->transform(), *anchored});

    if (data.contains("components")) {
        const Json& list = data["components"];
        if (!list.is_array())
            return ctx.Fail("\"components\" must be a list");
        for (const auto& c : list) {
            ctx.objectPath = path;
            ctx.member.clear();
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                return ctx.Fail("a component needs a \"type\"");
            std::string typeName = c["type"].get<std::string>();
            // Looked up apart from creation, since a type can be registered and still not be
            // creatable, and the field reader needs the type's description.
            const TypeInfo* type = Registry::Instance().Find(typeName);
            if (!type)
                return ctx.Fail("unknown component type '" + typeName + "'");
            auto component = Registry::Instance().Create(typeName);
            if (!component)
                return ctx.Fail("component type '" + typeName + "' cannot be created");
            if (c.contains("enabled")) {
                bool enabled = true;
                if (auto r = ReadBool(c["enabled"], enabled, ctx); !r)
                    return r.error();
                // The enabled state and the fields are set before AddComponent, so the object
                // receives a component that is already filled in.
                component->SetEnabled(enabled);
            }
            if (auto r = ReadComponentFields(c, *component, *type, ctx); !r)
                return r.error();
            object->AddComponent(std::move(component));
        }
    }
    if (data.contains("children")) {
        const Json& list = data["children"];
        if (!list.is_array()) {
            ctx.objectPath = path;
            return ctx.Fail("\"children\" must be a list");
        }
        for (const auto& child : list) {
            auto built = BuildObject(child, path, ctx, anchors);
            if (!built)
                return built.error();
            // Appended in list order, on which MapCopies relies to pair originals with copies.
            object->AppendChildDetached(std::move(*built));
        }
    }
    return object;
}

// Run once, after every root is in the list. Anchors go parent before child, in the order they
// were queued; the first failing fixup ends the build.
Result<void> Finish(TreeReadContext& ctx, const std::vector<PendingAnchor>& anchors)
{
    // Parents' rectangles are known now, so anchored positions can be placed.
    for (const auto& a : anchors)
        a.transform->SetAnchoredPosition(a.anchored);
    for (auto& fixup : ctx.fixups)
        if (auto r = fixup(); !r)
            return r;
    return {};
}

} // namespace

// The scheme is given without its colon, as LoadAsset looks it up. Registering it again replaces
// the resolver.
void RegisterAssetScheme(const std::string& scheme, AssetResolver resolver)
{
    Schemes()[scheme] = std::move(resolver);
}

static Result<std::vector<std::unique_ptr<GameObject>>> BuildObjectsIn(const Json& objects, TreeReadContext& ctx)
{
    const std::string& label = ctx.file;
    if (!objects.is_array())
        return MakeError(label + ": expected a list of objects");
    std::vector<std::unique_ptr<GameObject>> roots;
    // The context now points at a local list, so it must not resolve paths after this function
    // returns.
    ctx.roots = &roots;
    std::vector<PendingAnchor> anchors;
    for (const auto& o : objects) {
        auto built = BuildObject(o, "", ctx, anchors);
        if (!built)
            return built.error();
        roots.push_back(std::move(*built));
    }
    if (auto r = Finish(ctx, anchors); !r)
        return r.error();
    return roots;
}

Result<std::vector<std::unique_ptr<GameObject>>> BuildObjects(const Json& objects, const std::string& label,
                                                                AssetStore* assets)
{
    TreeReadContext ctx;
    ctx.file = label;
    ctx.assets = assets;
    return BuildObjectsIn(objects, ctx);
}

Result<std::vector<std::unique_ptr<GameObject>>> BuildObjects(const Json& objects, const std::string& label,
                                                                const AssetResolver& assets,
                                                                const TemplateResolver& templates)
{
    TreeReadContext ctx;
    ctx.file = label;
    ctx.resolver = &assets;
    ctx.templates = &templates;
    return BuildObjectsIn(objects, ctx);
}

// ---- Copies ------------------------------------------------------------------------------------

Json WriteObjectTree(const GameObject& object, WriteContext& ctx)
{
    // Writes the object, then its live children by recursion. References go through `ctx`, whose
    // table CopyObjectTree later hands to the reader.
    Json out;
    out["name"] = object.name;
    // The object's own flag, not the state in the hierarchy: an active child of an inactive parent
    // is written as active.
    out["active"] = object.activeSelf();
    out["tag"] = object.tag;
    out["layer"] = object.layer.get();
    const Transform& t = object.transform();
    out["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                        {"quaternion", {t.localRotation().x, t.localRotation().y, t.localRotation().z, t.localRotation().w}},
                        {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    // The anchored position is left out, so a copy queues no anchor and keeps the local position
    // written above.
    if (t.isRect)
        out["rect"] = {{"anchorMin", {t.anchorMin.x, t.anchorMin.y}},
                       {"anchorMax", {t.anchorMax.x, t.anchorMax.y}},
                       {"sizeDelta", {t.sizeDelta.x, t.sizeDelta.y}},
                       {"pivot", {t.pivot.x, t.pivot.y}}};
    Json components = Json::array();
    for (const auto& c : object.components()) {
        // MapCopies must skip by exactly this test, or its pairs would shift by one.
        if (c->destroyPending() || !c->typeInfo())
            continue;
        Json data;
        data["type"] = c->typeInfo()->name;
        data["enabled"] = c->enabled();
        // Base types come first: for C derived from B derived from A the order is A, B, C, so a
        // derived field with the same name replaces the base's value.
        std::vector<const TypeInfo*> chain;
        for (const TypeInfo* type = c->typeInfo(); type; type = type->base)
            chain.insert(chain.begin(), type);
        for (const TypeInfo* type : chain)
            for (const auto& f : type->fields)
                data[f.name] = f.write(static_cast<const Object*>(c.get()), ctx);
        components.push_back(data);
    }
    out["components"] = components;
    Json children = Json::array();
    for (const auto& child : object.children())
        if (!child->destroyPending())
            children.push_back(WriteObjectTree(*child, ctx));
    out["children"] = children;
    return out;
}

// Pairs two trees by position. With components A, B and C where B is about to be destroyed, the
// copy holds two, and C pairs with the copy's second.
static void MapCopies(const GameObject& original, GameObject& copy, std::map<const Object*, Object*>& copies)
{
    copies[&original] = &copy;
    copies[&original.transform()] = &copy.transform();
    std::vector<const Component*> from;
    for (const auto& c : original.components())
        if (!c->destroyPending() && c->typeInfo())
            from.push_back(c.get());
    for (size_t i = 0; i < from.size() && i < copy.components().size(); ++i)
        copies[from[i]] = copy.components()[i].get();
    std::vector<const GameObject*> kids;
    for (const auto& child : original.children())
        if (!child->destroyPending())
            kids.push_back(child.get());
    for (size_t i = 0; i < kids.size() && i < copy.children().size(); ++i)
        MapCopies(*kids[i], *copy.children()[i], copies);
}

Result<std::unique_ptr<GameObject>> CopyObjectTree(const GameObject& original)
{
    WriteContext write;
    Json data = WriteObjectTree(original, write);
    TreeReadContext ctx;
    ctx.file = "copy of '" + original.Path() + "'";
    // The table belongs to `write`, which therefore has to live until the fixups have run.
    ctx.copyTable = &write.refs;
    // Without a current world or project there is no store, and only asset paths with a registered
    // scheme can be loaded.
    if (World* world = World::CurrentOrNull(); world && world->project())
        ctx.assets = &world->project()->assets();
    // Needed by BuildObject but left empty, because the written data holds no "anchoredPosition";
    // hence Finish is not called.
    std::vector<PendingAnchor> anchors;
    auto built = BuildObject(data, "", ctx, anchors);
    if (!built)
        return built.error();
    // Must come before the fixups, or references within the tree would resolve to the originals.
    MapCopies(original, **built, ctx.copies);
    for (auto& fixup : ctx.fixups)
        if (auto r = fixup(); !r)
            return r.error();
    return std::move(*built);
}

} // namespace engine
