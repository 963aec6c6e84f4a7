// The wall clock: the date and time the phone shows, read as an instant (UTC underneath), and the
// file time that names gallery pictures.
//
// The run setting `clock=TEXT` fixes where the wall clock stands when the run starts, so that a run
// names its pictures the same way every time; from there it moves on with the engine's clock (the
// start of the current frame). Without the setting it is the machine's real clock.
//
// TEXT is "YYYY-MM-DDTHH:MM:SS" with an optional fraction of a second (up to 7 digits) and an
// optional zone: "Z" or "+HH:MM" / "-HH:MM", in the years 1700 to 2200. Without a zone the time is
// local time on the machine (the TZ environment variable), converted to UTC as the phone's clock
// would be.
#pragma once

#include "platform/core/result.hpp"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

// The years a clock setting may name: the engine's clock counts nanoseconds in 64 bits, which
// reach from 1677 to 2262.
inline constexpr int kWallClockFirstYear = 1700;
inline constexpr int kWallClockLastYear = 2200;

// The instant a clock setting names; an error saying what was expected for any other text.
Result<WallTime> ParseWallClock(std::string_view text);

// The number of 100-nanosecond intervals from 1 January 1601 00:00 UTC to `instant`; 0 for an
// instant before then. The count does not depend on the machine's time zone.
uint64_t ToFileTimeUtc(WallTime instant);
// The same count in decimal digits, without separators or sign.
std::string FileTimeText(WallTime instant);

class WallClock {
public:
    // The running engine's wall clock as described above; the real clock without an engine or
    // with a setting that does not parse (the runner refuses such a setting before the run).
    static WallTime Now();
};

} // namespace engine
