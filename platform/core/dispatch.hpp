// The dispatch boundary: the one place where an error thrown by app code is caught.
//
// Every call the engine makes into a handler (a life-cycle hook, a routine step, a delayed call, a
// bound operation, a UI event) goes through `Guarded`. An error of any type ends that handler only:
// it is written to the log at error level as one line, "<what> (in Type.Hook on 'path')" for a
// component's handler or "<what> (in label)" for any other, and the caller goes on with the next.
#pragma once

#include <exception>
#include <string_view>

namespace engine {

class Component;

// Where a dispatch runs, named in the log line of an error inside it. Building one costs nothing;
// the text is put together only when an error is reported.
struct DispatchSite {
    const Component* component = nullptr; // with `hook`: "Type.hook on 'path'"
    const char* hook = "";
    std::string_view label; // without a component
};

// Logs the exception being handled; called only from inside a catch block.
void ReportCurrentError(const DispatchSite& site) noexcept;

// Runs `handler`; false when it threw (the error is then logged once).
template <typename Handler>
bool Guarded(const DispatchSite& site, Handler&& handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        ReportCurrentError(site);
        return false;
    }
}

// Logs an error kept from a handler that has ended (a routine's), as `Guarded` would have.
void ReportError(const DispatchSite& site, const std::exception_ptr& error) noexcept;

} // namespace engine
