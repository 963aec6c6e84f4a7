// The fixed addresses of the app's two servers: the API host (registration and likes) and the
// marker-view counter host. The phone build talks to our own https hosts; a run may point them
// elsewhere (a test or a demo at a server on 127.0.0.1) with the run settings "API_HOST" and
// "COUNTER_HOST". An address is a scheme and a host with an optional port, without a trailing "/".
#pragma once

#include <string>

namespace vantrel {

class AppHosts {
public:
    static constexpr const char* kApiHostSetting = "API_HOST";
    static constexpr const char* kCounterHostSetting = "COUNTER_HOST";
    static constexpr const char* kDefaultApiHost = "https://api.vantrel.example";
    static constexpr const char* kDefaultCounterHost = "https://counter.vantrel.example";

    // The API host: the setting "API_HOST" of the running engine, else the built-in address.
    static std::string ApiHost();
    // The counter host: the setting "COUNTER_HOST" of the running engine, else the built-in address.
    static std::string CounterHost();
};

} // namespace vantrel
