// The wall clock's setting and the file time that names gallery pictures: 100-nanosecond intervals
// since 1 January 1601 UTC, the same for one instant whatever the machine's time zone.
#include "platform/packages/clock.hpp"

#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace engine;

namespace {

// Sets TZ for the scope of a test and puts the previous value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

} // namespace

TEST(WallClock, the_file_time_of_an_instant_counts_100ns_ticks_since_1601_in_utc)
{
    // Zones in POSIX form, which need no zone files: "ICT-7" is seven hours ahead of UTC, "EST5"
    // five behind.
    struct Case {
        const char* zone;
        const char* text;
        const char* fileTime;
    } cases[] = {
        {"UTC0", "1700-01-01T00:00:00Z", "31241376000000000"},
        {"UTC0", "1970-01-01T00:00:00Z", "116444736000000000"},
        {"UTC0", "2027-01-01T10:00:00Z", "134432712000000000"},
        {"UTC0", "2027-01-01T10:00:00.1234567Z", "134432712001234567"},
        {"UTC0", "2027-01-01T10:00:00.5Z", "134432712005000000"},
        // The same instant written in another zone, or as local time under another TZ, is the
        // same file time: the phone's local clock is converted to UTC.
        {"UTC0", "2027-01-01T17:00:00+07:00", "134432712000000000"},
        {"UTC0", "2027-01-01T05:00:00-05:00", "134432712000000000"},
        {"ICT-7", "2027-01-01T17:00:00", "134432712000000000"},
        {"EST5", "2027-01-01T05:00:00", "134432712000000000"},
        {"ICT-7", "2027-01-01T10:00:00Z", "134432712000000000"},
        // Across a day and a leap day.
        {"UTC0", "2024-02-29T23:59:59Z", "133537247990000000"},
        {"ICT-7", "2024-03-01T06:59:59", "133537247990000000"},
    };
    for (const Case& c : cases) {
        ZoneScope zone(c.zone);
        auto instant = ParseWallClock(c.text);
        ASSERT_TRUE(instant.ok()) << c.text << ": " << instant.error().message;
        EXPECT_EQ(FileTimeText(*instant), c.fileTime) << c.text << " under TZ=" << c.zone;
    }
}

TEST(WallClock, a_clock_text_that_is_not_a_time_is_refused)
{
    for (const char* text : {"", "2027-01-01", "2027-01-01 10:00:00Z", "2027-13-01T10:00:00Z", "2027-02-29T10:00:00Z",
                             "2027-01-01T24:00:00Z", "2027-01-01T10:00:00.Z", "2027-01-01T10:00:00.12345678Z",
                             "2027-01-01T10:00:00+7", "2027-01-01T10:00:00Zjunk", "1798761600",
                             "1601-01-01T00:00:00Z", "2300-01-01T00:00:00Z"}) {
        auto instant = ParseWallClock(text);
        ASSERT_FALSE(instant.ok()) << "'" << text << "'";
        EXPECT_NE(instant.error().message.find("YYYY-MM-DDTHH:MM:SS"), std::string::npos);
    }
}

TEST(WallClock, the_clock_setting_starts_the_run_at_its_instant_and_moves_with_the_frames)
{
    EngineOptions options;
    options.settings["clock"] = "2027-01-01T10:00:00Z";
    options.frameTime = 0.5;
    Engine engine(options);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(FileTimeText(WallClock::Now()), "134432712000000000");
    ASSERT_TRUE(engine.RunFrames(3).ok());
    EXPECT_EQ(FileTimeText(WallClock::Now()), "134432712015000000");
}

TEST(WallClock, without_the_setting_it_is_the_real_clock)
{
    Engine engine;
    auto before = std::chrono::system_clock::now();
    WallTime now = WallClock::Now();
    auto after = std::chrono::system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
