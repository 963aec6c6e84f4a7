/*
 * Keeps two process-wide tables, one of readers and resets by name, one of flags in raising order.
 * Both are built at first use, because registrations run during static initialisation, possibly
 * before this file's own. A flag registered through the header's macro sits in both, so
 * `ResetStatics` lowers what `RaiseResetRequests` raised. Neither table takes a lock.
 */
#include "platform/core/statics.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace engine {

namespace {

struct Entry {
    std::function<std::string()> read;
    std::function<void()> reset;
};

std::map<std::string, Entry, std::less<>>& Table()
{
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

struct Request {
    int order;
    std::string name;
    // Not owned: the raise writes through it, so it must point to a flag that lives as long as the
    // table.
    bool* flag;
};

// Kept sorted by order, then name, so that a raise is one walk.
std::vector<Request>& Requests()
{
    static std::vector<Request> requests;
    return requests;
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

bool RegisterStatic(std::string name, std::function<std::string()> read, std::function<void()> reset)
{
    Table()[std::move(name)] = Entry{std::move(read), std::move(reset)};
    return true;
}

std::optional<std::string> ReadStatic(std::string_view name)
{
    auto it = Table().find(name);
    // A static without a text has an empty reader, and calling an empty std::function would throw.
    if (it == Table().end() || !it->second.read)
        return std::nullopt;
    return it->second.read();
}

std::vector<std::string> StaticNames()
{
    std::vector<std::string> names;
    for (const auto& [name, read] : Table())
        names.push_back(name);
    return names;
}

void ResetStatics()
{
    // Resets run in name order and without a check for an empty one, so every registration has to
    // bring its reset.
    for (const auto& [name, entry] : Table())
        entry.reset();
}

bool RegisterResetRequest(std::string name, int order, bool* flag)
{
    auto& requests = Requests();
    // Dropping the earlier request of this name first lets a new registration move it to another
    // order without raising the flag twice.
    std::erase_if(requests, [&](const Request& r) { return r.name == name; });
    auto before = [](const Request& a, const Request& b) { return std::tie(a.order, a.name) < std::tie(b.order, b.name); };
    Request request{order, std::move(name), flag};
    // With A at 1 and C at 2 present, B at 2 lands between them. The std::move here is only a
    // cast, so the search still sees the whole request, whichever argument is evaluated first.
    requests.insert(std::upper_bound(requests.begin(), requests.end(), request, before), std::move(request));
    return true;
}

void RaiseResetRequests()
{
    for (const Request& request : Requests())
        *request.flag = true;
}

std::vector<std::string> ResetRequestNames()
{
    std::vector<std::string> names;
    for (const Request& request : Requests())
        names.push_back(request.name);
    return names;
}

} // namespace engine
