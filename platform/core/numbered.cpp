/*
 * Resolves names to scene objects, many in one pass: plain names gather in a map from name to
 * result entries, one depth-first walk fills them, and names with a slash use the world's own
 * lookup. The map's keys are views into `names`, so that vector must stay unchanged until the walk
 * ends.
 */
#include "platform/core/numbered.hpp"

#include "platform/core/world.hpp"

#include <string_view>
#include <unordered_map>

namespace engine {

std::string NumberedName(std::string_view stem, int number)
{
    return std::string(stem) + " (" + std::to_string(number) + ")";
}

GameObject* FindNumbered(std::string_view stem, int number) { return GameObject::Find(NumberedName(stem, number)); }

std::vector<GameObject*> FindEachByName(const std::vector<std::string>& names)
{
    std::vector<GameObject*> found(names.size(), nullptr);
    World* world = World::CurrentOrNull();
    if (!world)
        return found;
    // Each name's entries still to fill; a name asked for twice fills both.
    std::unordered_map<std::string_view, std::vector<size_t>> wanted;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].find('/') != std::string::npos)
            found[i] = world->Find(names[i]);
        else
            wanted[names[i]].push_back(i);
    }
    // Parent first, inactive subtrees skipped, as a find by name walks; the first match wins.
    std::vector<GameObject*> stack;
    const std::vector<GameObject*> roots = world->Roots();
    // Pushed in reverse, because the stack pops its last entry first: roots A, B are visited as A,
    // A's subtree, B. Children are pushed the same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty() && !wanted.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->activeInHierarchy())
            continue;
        if (auto match = wanted.find(object->name); match != wanted.end()) {
            for (size_t entry : match->second)
                found[entry] = object;
            // Erasing the name makes the first match final and lets the walk stop once nothing is
            // wanted.
            wanted.erase(match);
        }
        const auto& children = object->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(it->get());
    }
    return found;
}

} // namespace engine
