// Scenes, object trees and assets read from JSON.
//
// A project folder holds "project.json" (the scenes in build order, the first scene, default
// settings), "scenes/<name>.json", assets under "assets/" and the streaming assets under
// "StreamingAssets/". `${NAME}` in any text of a scene is replaced by the run's setting NAME.
//
// An object in data:
//   {"name": "Send", "active": true, "tag": "Untagged", "layer": 5,
//    "transform": {"position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1]},
//    "rect": {"anchorMin": [0.5,0.5], "anchorMax": [0.5,0.5], "anchoredPosition": [0,0],
//             "sizeDelta": [100,30], "pivot": [0.5,0.5]},
//    "components": [{"type": "Button", "onClick": [{"target": "Canvas", "component": "PollSystem",
//                                                   "operation": "Submit"}]}],
//    "children": [ ... ]}
// References name objects by their path from a root of the same file ("Canvas/Panel/Send"); in a
// content bundle they may also name another template of the bundle: {"template": "Cell"}.
// Building never runs a hook: a tree is either built whole, with every reference resolved, or not at
// all, with an error naming the file and the object path.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Settings = std::map<std::string, std::string>;

// Makes an asset for a project file; the factory is chosen by the file's extension.
using AssetFactory = std::function<Result<std::shared_ptr<Asset>>(const std::filesystem::path& file)>;
void RegisterAssetFactory(const std::string& extension, AssetFactory factory);

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root) : root_(std::move(root)) {}
    // A path within the project; it may not leave the project folder.
    Result<std::shared_ptr<Asset>> Load(const std::string& path);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<Asset>> loaded_;
};

class Project {
public:
    static Result<std::unique_ptr<Project>> Open(const std::filesystem::path& root, const Settings& overrides);

    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& scenes() const { return scenes_; }
    const std::string& firstScene() const { return firstScene_; }
    bool HasScene(std::string_view name) const;
    const Settings& settings() const { return settings_; }
    std::optional<std::string> Setting(const std::string& name) const;
    std::filesystem::path streamingAssets() const { return root_ / "StreamingAssets"; }
    AssetStore& assets() { return assets_; }

    // The scene's object list, settings substituted; errors name the file.
    Result<Json> ReadScene(const std::string& name) const;
    std::string SceneLabel(const std::string& name) const { return "scenes/" + name + ".json"; }

private:
    std::filesystem::path root_;
    std::vector<std::string> scenes_;
    std::string firstScene_;
    Settings settings_;
    AssetStore assets_{""};
};

// Project, scene and bundle texts nest about a dozen levels deep. A text nested deeper than this is
// refused before it is parsed, so nothing that recurses over a document (settings substitution, the
// object builder, tree copies) can run out of stack on hostile data.
inline constexpr size_t kDataMaxDepth = 128;

// Parses a data text; errors name `label`. Every text read as project, scene or bundle data comes
// through here. A reader whose own bound on objects allows deeper texts passes its `maxDepth`.
Result<Json> ParseDataText(std::string_view text, const std::string& label, size_t maxDepth = kDataMaxDepth);
Result<Json> ReadJsonFile(const std::filesystem::path& file, const std::string& label);
// Replaces every "${NAME}" in the texts of a document.
Result<void> SubstituteSettings(Json& document, const Settings& settings, const std::string& label);

// Builds the objects of a list without running hooks; references resolve within the list. The list
// comes from `ParseDataText`, which bounds its depth.
Result<std::vector<std::unique_ptr<GameObject>>> BuildObjects(const Json& objects, const std::string& label,
                                                                AssetStore* assets);

// Finds an asset by the path written in data; used instead of the project's store.
using AssetResolver = std::function<Result<std::shared_ptr<Asset>>(const std::string& path)>;
// Finds the object tree that a reference {"template": NAME} names (another template of a content
// bundle, kept out of the world); such references are read only where a resolver is given.
using TemplateResolver = std::function<Result<GameObject*>(const std::string& name)>;
// Builds objects whose asset paths all go to `assets` (a content bundle's own files) and whose
// template references go to `templates`.
Result<std::vector<std::unique_ptr<GameObject>>> BuildObjects(const Json& objects, const std::string& label,
                                                                const AssetResolver& assets,
                                                                const TemplateResolver& templates = {});
// Assets that live outside the project carry a path "<scheme>:<rest>" (a bundle's files). A copy of
// a tree finds such an asset again through its scheme's resolver, never in the project's store,
// where a file of the same name would be another asset.
void RegisterAssetScheme(const std::string& scheme, AssetResolver resolver);
// A deep copy of a tree: references inside the tree point to the copies, others stay.
Result<std::unique_ptr<GameObject>> CopyObjectTree(const GameObject& original);
// The data form of a tree (the inverse of building, with references as copy-table entries).
Json WriteObjectTree(const GameObject& object, WriteContext& ctx);

} // namespace engine
