#include "app/dev/test.hpp"

#include "platform/core/text.hpp"
#include "services/GetServiceCount.hpp"
#include "services/conServ.hpp"

#include <vector>

namespace vantrel {

using namespace engine;

void test::Start()
{
    StartCoroutine(conServ::POST(GetServiceCount::CounterUrl(), {{"action", "count_marker"}, {"marker_name", "test"}},
                                 [](const WebRequest& request) { LogReply(request.text()); }));
}

void test::LogReply(const std::string& text)
{
    const std::vector<std::string> parts = Split(text, '|');
    Debug::Log(text);
    // A success needs a count after the bar: a lone "1" is an error like any other status.
    if (Trim(parts[0]) == "1" && parts.size() >= 2) {
        Debug::Log("return value = " + parts[1]);
        return;
    }
    Debug::Log("Error = " + parts[0]);
}

VANTREL_COMPONENT(test)

} // namespace vantrel
