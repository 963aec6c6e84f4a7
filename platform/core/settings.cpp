/*
 * Looks a name up in the project's settings when there is a project, else in the options of the
 * run. No world and an unset name both give an empty optional, while an empty value counts as set.
 */
#include "platform/core/settings.hpp"

#include "platform/core/scene_data.hpp"
#include "platform/core/world.hpp"

namespace engine {

std::optional<std::string> SettingIn(const std::map<std::string, std::string>& settings, const std::string& name)
{
    auto it = settings.find(name);
    if (it == settings.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> RunSetting(const std::string& name)
{
    World* world = World::CurrentOrNull();
    if (!world)
        return std::nullopt;
    // A project's settings already hold the run's overrides.
    if (Project* project = world->project())
        return project->Setting(name);
    return SettingIn(world->runSettings(), name);
}

} // namespace engine
