#include "app/dev/TestLocationService.hpp"

#include "platform/app/app.hpp"
#include "platform/core/text.hpp"

#include <charconv>
#include <string>

namespace vantrel {

using namespace engine;

namespace {

// The shortest text that reads back as the same double, as the timestamp's default text form.
std::string DoubleText(double value)
{
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

} // namespace

void TestLocationService::Start() { StartCoroutine(AskLocation()); }

Routine TestLocationService::AskLocation()
{
    // The user keeps the say: with location switched off on the device nothing is asked.
    if (!LocationService::isEnabledByUser())
        co_return;
    LocationService::Start();
    int waitsLeft = kMaxWaits;
    while (LocationService::status() == LocationServiceStatus::Initializing && waitsLeft > 0) {
        co_await WaitSeconds{1};
        --waitsLeft;
    }
    // The service is left running after a time-out: a fix may still come for someone else.
    if (waitsLeft < 1) {
        Debug::Log("Timed out");
        co_return;
    }
    if (LocationService::status() == LocationServiceStatus::Failed) {
        Debug::Log("Unable to determine device location");
        co_return;
    }
    const LocationInfo fix = LocationService::lastData();
    Debug::Log("Location: " + FloatText(fix.latitude) + " " + FloatText(fix.longitude) + " " +
               FloatText(fix.altitude) + " " + FloatText(fix.horizontalAccuracy) + " " +
               DoubleText(fix.timestamp));
    LocationService::Stop();
}

VANTREL_COMPONENT(TestLocationService)

} // namespace vantrel
