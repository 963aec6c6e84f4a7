// Finding an object by its path of names from the roots of a scene ("Canvas/Panel/Send"): the one
// way scene data, the runner and the engine's own search read such a path.
//
// Several roots may share a name; the first one that holds the rest of the path wins, as it does
// for a search by name.
#pragma once

#include "platform/core/object.hpp"

#include <string_view>

namespace engine {

// Which objects a path may reach.
enum class PathReach {
    Any,        // inactive objects too: scene data, scripts, tests
    ActiveOnly, // only objects active in the scene, as GameObject.Find sees them
};

// The object at `path` among `roots` (a range of GameObject pointers, raw or owning); none when a
// name along the path is missing.
template <typename Roots>
GameObject* FindByPath(const Roots& roots, std::string_view path, PathReach reach = PathReach::Any)
{
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const bool activeOnly = reach == PathReach::ActiveOnly;
    for (const auto& root : roots) {
        if (root->name != rootName || (activeOnly && !root->activeInHierarchy()))
            continue;
        GameObject* found = &*root;
        if (slash != std::string_view::npos) {
            Transform* t = root->transform().Find(path.substr(slash + 1));
            found = t ? &t->gameObject() : nullptr;
        }
        if (found && (!activeOnly || found->activeInHierarchy()))
            return found;
    }
    return nullptr;
}

} // namespace engine
