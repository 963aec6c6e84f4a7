// Reading a run's settings: the project's settings with the run's overrides on top (what
// `--set NAME=VALUE` gives), or only the run's options for an engine without a project (a tool or a
// test). Components read their settings here, not from the engine's options.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// The value of `name` in `settings`; none when it is not set.
std::optional<std::string> SettingIn(const std::map<std::string, std::string>& settings, const std::string& name);

// The running engine's setting `name`; none when it is not set or no engine runs.
std::optional<std::string> RunSetting(const std::string& name);

} // namespace engine
