#include "services/AppHosts.hpp"

#include "platform/core/scene_data.hpp"
#include "platform/core/engine.hpp"

#include <optional>

namespace vantrel {

namespace {

std::optional<std::string> RunSetting(const std::string& name)
{
    engine::Engine* running = engine::Engine::CurrentOrNull();
    if (!running)
        return std::nullopt;
    // A project's settings already hold the run's overrides; an engine without a project (a tool
    // or a test) has only the options.
    if (engine::Project* project = running->project())
        return project->Setting(name);
    const auto& settings = running->options().settings;
    if (auto it = settings.find(name); it != settings.end())
        return it->second;
    return std::nullopt;
}

std::string HostFrom(const char* setting, const char* fallback)
{
    std::string host = RunSetting(setting).value_or("");
    // An empty address would turn the request path into a local file path; the built-in host is
    // the only sensible meaning of "not set".
    if (host.empty())
        host = fallback;
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    return host;
}

} // namespace

std::string AppHosts::ApiHost() { return HostFrom(kApiHostSetting, kDefaultApiHost); }

std::string AppHosts::CounterHost() { return HostFrom(kCounterHostSetting, kDefaultCounterHost); }

} // namespace vantrel
