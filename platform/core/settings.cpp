#include "platform/core/settings.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_data.hpp"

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
    Engine* running = Engine::CurrentOrNull();
    if (!running)
        return std::nullopt;
    // A project's settings already hold the run's overrides.
    if (Project* project = running->project())
        return project->Setting(name);
    return SettingIn(running->options().settings, name);
}

} // namespace engine
