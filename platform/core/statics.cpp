#include "platform/core/statics.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"

#include <map>

namespace engine {

namespace {

std::map<std::string, std::function<std::string()>, std::less<>>& Table()
{
    static std::map<std::string, std::function<std::string()>, std::less<>> table;
    return table;
}

} // namespace

std::string StaticText(bool value) { return value ? "true" : "false"; }
std::string StaticText(int value) { return std::to_string(value); }
std::string StaticText(float value) { return FloatText(value); }
std::string StaticText(const std::string& value) { return value; }
std::string StaticText(const std::optional<std::string>& value) { return value ? *value : "none"; }

std::string StaticText(const Object* object)
{
    if (!object)
        return "none";
    if (auto* go = dynamic_cast<const GameObject*>(object))
        return go->Path();
    if (auto* c = dynamic_cast<const Component*>(object))
        return c->gameObject().Path();
    if (auto* t = dynamic_cast<const Transform*>(object))
        return t->gameObject().Path();
    return object->DebugName();
}

bool RegisterStatic(std::string name, std::function<std::string()> read)
{
    Table()[std::move(name)] = std::move(read);
    return true;
}

std::optional<std::string> ReadStatic(std::string_view name)
{
    auto it = Table().find(name);
    if (it == Table().end())
        return std::nullopt;
    return it->second();
}

std::vector<std::string> StaticNames()
{
    std::vector<std::string> names;
    for (const auto& [name, read] : Table())
        names.push_back(name);
    return names;
}

} // namespace engine
