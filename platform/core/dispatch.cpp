#include "platform/core/dispatch.hpp"

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"

#include <functional>
#include <string>

namespace engine {

static std::string Where(const DispatchSite& site)
{
    if (site.component)
        return site.component->TypeName() + "." + site.hook + " on '" + site.component->gameObject().Path() + "'";
    return std::string(site.label);
}

void ReportCurrentError(const DispatchSite& site) noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            Debug::LogError(std::string(e.what()) + " (in " + Where(site) + ")");
        } catch (...) {
            Debug::LogError("unknown error (in " + Where(site) + ")");
        }
    } catch (...) {
        // Writing the log line itself failed (out of memory); the frame still goes on.
    }
}

void ReportError(const DispatchSite& site, const std::exception_ptr& error) noexcept
{
    if (error)
        Guarded(site, [&] { std::rethrow_exception(error); });
}

// Declared with the operations it guards (bound calls, UI events, the runner's calls).
void RunGuarded(std::string_view label, const std::function<void()>& handler)
{
    Guarded(DispatchSite{.label = label}, handler);
}

} // namespace engine
