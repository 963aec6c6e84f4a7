/*
 * Turns a date text into an instant, an instant into a file-time count, and picks between a fixed
 * and the real clock. The parser walks the text once with a shared position that two small helpers
 * move forward, then takes one of two ways: the C library for a time without a zone, plain
 * calendar arithmetic for one with a zone. `WallClock::Now()` parses the run setting on each call
 * and adds the engine's elapsed time, so no state is kept here. Everything that cannot be parsed
 * comes back as an error result, which `Now()` answers with the real clock.
 */
#include "platform/packages/clock.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/settings.hpp"

#include <cctype>
#include <ctime>

namespace engine {

namespace chrono = std::chrono;

namespace {

// Reads exactly `digits` decimal digits at `at`.
bool Digits(std::string_view text, size_t& at, size_t digits, int& value)
{
    if (at + digits > text.size())
        return false;
    // `value` may hold a partial number after a failure, while `at` moves only on success.
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        // The cast matters because `isdigit` is undefined for negative values, which a plain
        // `char` can give for non-ASCII bytes.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return true;
}

// Consumes `c` only when it is there, so a failed call also serves as a harmless test for an
// optional part such as '.' or 'Z'.
bool Literal(std::string_view text, size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// Seconds between 1 January 1601 and 1 January 1970, both UTC.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int kFirstYear = kWallClockFirstYear, kLastYear = kWallClockLastYear;

} // namespace

Result<WallTime> ParseWallClock(std::string_view text)
{
    auto fail = [&] {
        return MakeError("expected a time as YYYY-MM-DDTHH:MM:SS[.FRACTION][Z|+HH:MM|-HH:MM] in the years " +
                         std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) + ", got '" +
                         std::string(text) + "'");
    };
    size_t at = 0;
    int year, month, day, hour, minute, second;
    // Each read starts where the one before stopped, and `||` ends at the first mismatch, so the
    // numbers are used only once all are set.
    if (!Digits(text, at, 4, year) || !Literal(text, at, '-') || !Digits(text, at, 2, month) ||
        !Literal(text, at, '-') || !Digits(text, at, 2, day) || !Literal(text, at, 'T') ||
        !Digits(text, at, 2, hour) || !Literal(text, at, ':') || !Digits(text, at, 2, minute) ||
        !Literal(text, at, ':') || !Digits(text, at, 2, second))
        return fail();
    chrono::year_month_day date{chrono::year{year}, chrono::month{static_cast<unsigned>(month)},
                                chrono::day{static_cast<unsigned>(day)}};
    // `date.ok()` refuses days the month lacks, such as 30 February. Second 60 is refused too.
    if (!date.ok() || year < kFirstYear || year > kLastYear || hour > 23 || minute > 59 || second > 59)
        return fail();
    int64_t ticks = 0; // 100-ns parts of the second
    if (Literal(text, at, '.')) {
        size_t start = at;
        int64_t scale = kTicksPerSecond;
        // Each digit is worth a tenth of the one before: ".25" adds 2 * 1,000,000 and 5 * 100,000,
        // giving 2,500,000 ticks, or 250 ms.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 7) {
            scale /= 10;
            ticks += (text[at] - '0') * scale;
            ++at;
        }
        // Refuses a point without digits and an eighth digit, rather than rounding.
        if (at == start || (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))))
            return fail();
    }
    const auto fraction = chrono::duration_cast<WallTime::duration>(chrono::nanoseconds(ticks * 100));
    const auto sinceMidnight = chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second);
    if (at == text.size()) {
        // Local time: the C library knows the machine's zone and its daylight-saving rules.
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value makes `mktime` work out whether daylight saving applies on that date.
        local.tm_isdst = -1;
        std::time_t seconds = std::mktime(&local);
        if (seconds == static_cast<std::time_t>(-1))
            return fail();
        return chrono::time_point_cast<WallTime::duration>(chrono::system_clock::from_time_t(seconds)) + fraction;
    }
    chrono::minutes offset{0};
    if (Literal(text, at, 'Z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int sign = text[at] == '+' ? 1 : -1;
        ++at;
        int oh, om;
        if (!Digits(text, at, 2, oh) || !Literal(text, at, ':') || !Digits(text, at, 2, om) || oh > 23 || om > 59)
            return fail();
        // "+07:00" gives 420 minutes, so 12:00 there becomes 05:00 UTC; "-03:30" gives -210.
        offset = chrono::minutes(sign * (oh * 60 + om));
    } else {
        return fail();
    }
    if (at != text.size())
        return fail();
    // A time given in a zone ahead of UTC happened that much earlier in UTC.
    return WallTime(chrono::sys_days(date).time_since_epoch() + sinceMidnight - offset) + fraction;
}

uint64_t ToFileTimeUtc(WallTime instant)
{
    const int64_t ticksSince1970 = chrono::duration_cast<chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
                                       instant.time_since_epoch())
                                       .count();
    // The start of 1970 gives 116444736000000000.
    const int64_t ticks = ticksSince1970 + kSecondsFrom1601To1970 * kTicksPerSecond;
    return ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
}

std::string FileTimeText(WallTime instant) { return std::to_string(ToFileTimeUtc(instant)); }

WallTime WallClock::Now()
{
    if (!Engine::CurrentOrNull())
        return chrono::system_clock::now();
    auto setting = RunSetting("clock");
    if (!setting)
        return chrono::system_clock::now();
    auto start = ParseWallClock(*setting);
    if (!start)
        return chrono::system_clock::now();
    // NOTE: the engine's clock is the start of the current frame, so two readings in one frame
    // are the same instant.
    return *start + chrono::duration_cast<WallTime::duration>(chrono::duration<double>(Time::timeAsDouble()));
}

} // namespace engine
