#include "services/AppHosts.hpp"

#include "platform/core/settings.hpp"

#include <optional>

namespace vantrel {

namespace {

std::string HostFrom(const char* setting, const char* fallback)
{
    std::string host = engine::RunSetting(setting).value_or("");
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
