// Statics readable by name: the runner and tests read the app's public statics ("SystemLock.isLock",
// the activities' reset requests) through this table, as text.
//
//   VANTREL_STATIC(SystemLock, isLock)
//
// registers `SystemLock::isLock` under "SystemLock.isLock" from a static initialiser.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Texts of values: "true"/"false", whole numbers in decimal, floats as their shortest text,
// strings as they are, handles as the object's path (or "none").
std::string StaticText(bool value);
std::string StaticText(int value);
std::string StaticText(float value);
std::string StaticText(const std::string& value);
std::string StaticText(const std::optional<std::string>& value);
std::string StaticText(const Object* object);
template <typename T>
std::string StaticText(const Ref<T>& handle)
{
    return StaticText(static_cast<const Object*>(handle.Get()));
}

bool RegisterStatic(std::string name, std::function<std::string()> read);
// The static's current text; none for a name that is not registered.
std::optional<std::string> ReadStatic(std::string_view name);
std::vector<std::string> StaticNames();

#define VANTREL_STATIC(Type, member)                                                                         \
    static const bool VANTREL_CONCAT(static_registered_, __LINE__) =                                         \
        ::engine::RegisterStatic(#Type "." #member, [] { return ::engine::StaticText(Type::member); });

} // namespace engine
