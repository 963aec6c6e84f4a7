/*
 * Holds the log's fan-out to its sinks, the conversions between numbers and text, and the shared
 * random generator. Every log call meets in `Debug::Write`, which builds one entry and hands it to
 * the sinks in the order they were added. `FloatText` ignores the locale, while `FormatFixed`
 * prints the decimal point of the C locale. The sink list and the generator are process-wide and
 * unlocked.
 */
#include "platform/core/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

namespace {
std::vector<LogSink*>& Sinks()
{
    static std::vector<LogSink*> sinks;
    return sinks;
}
} // namespace

void Debug::Write(LogLevel level, std::string_view text)
{
    LogEntry entry{level, std::string(text)};
    // A sink may add or remove sinks while writing; iterate over a copy.
    auto sinks = Sinks();
    // A sink removed during this loop is still called from the copy, so it has to stay alive until
    // the write returns.
    for (LogSink* sink : sinks)
        sink->Write(entry);
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::AddSink(LogSink* sink) { Sinks().push_back(sink); }

void Debug::RemoveSink(LogSink* sink)
{
    auto& sinks = Sinks();
    // Removes every occurrence: a sink added twice receives each entry twice until then. An
    // unknown pointer changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

bool MemoryLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts entries, not occurrences: a text found twice in one entry counts once, and an empty text
// matches every entry.
size_t MemoryLogSink::Count(std::string_view text) const
{
    return std::count_if(entries.begin(), entries.end(),
                         [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

std::vector<std::string> MemoryLogSink::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& e : entries)
        texts.push_back(e.text);
    return texts;
}

std::string FloatText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision this gives the shortest text that reads back as the same float, so 0.1f
    // is "0.1". No terminator is written, hence the string is built up to `end`.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    std::string text(buffer, end);
    if (text == "-0")
        return "0";
    return text;
}

long long RoundHalfAway(double value) { return static_cast<long long>(std::llround(value)); }

long long RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double at or beyond it lies outside the result's range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit)
        return std::numeric_limits<long long>::max();
    // Strictly below, unlike the upper test: -2^63 itself fits the result.
    if (value < -kLimit)
        return std::numeric_limits<long long>::min();
    // Doubles of 2^52 and more are whole already, so the difference below is exact everywhere.
    double below = std::floor(value);
    double rest = value - below;
    long long whole = static_cast<long long>(below);
    // 2.5 has floor 2 and stays 2; 3.5 has floor 3 and becomes 4; -2.5 has floor -3 and becomes
    // -2. An odd negative leaves -1 as its remainder, so the test is against 0, not 1.
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

std::string FormatFixed(double value, int decimals)
{
    // Rounded before printing because printf takes an exact half to the even digit: 0.125 at two
    // decimals becomes 12.5, then 13, and prints "0.13" instead of "0.12".
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // no "-0.0"
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    return buffer;
}

std::string FormatGrouped(double value)
{
    long long whole = RoundHalfAway(value);
    bool negative = whole < 0;
    std::string digits = std::to_string(negative ? -whole : whole);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Digits are gathered from the right, with a comma only when another digit follows a full
        // group: 1234567 is built as "765,432,1", then reversed.
        if (count > 0 && count % 3 == 0)
            out.push_back(',');
        out.push_back(*it);
        ++count;
    }
    if (negative)
        out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}

std::string FormatMinDigits(long long value, int digits)
{
    bool negative = value < 0;
    std::string text = std::to_string(negative ? -value : value);
    // The sign is not counted, so -5 at three digits gives "-005". The signed comparison keeps a
    // zero or negative `digits` from padding.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, digits - text.size(), '0');
    return negative ? "-" + text : text;
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when empty, so there is always at least one part: "a,,b,"
            // gives "a", "", "b" and "".
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Trim(std::string_view text)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first, since the subtraction would wrap for a shorter text and
    // substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::mt19937_64& Random::Generator()
{
    // The fixed seed makes an unseeded run repeat its sequence. All ranges share it, so one more
    // draw shifts every later result.
    static std::mt19937_64 generator(0);
    return generator;
}

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty range gives its minimum without drawing. Past this test, subtracting 1 cannot
    // overflow.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

std::int64_t Random::Range64(std::int64_t minInclusive, std::int64_t maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    std::uniform_int_distribution<std::int64_t> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive)
        return minInclusive;
    // The distribution leaves out its upper bound, so the bound is the next double above the
    // maximum. The cap below holds the result within the range after the conversion to float.
    std::uniform_real_distribution<double> d(minInclusive, std::nextafter(static_cast<double>(maxInclusive), 1e300));
    return std::min(static_cast<float>(d(Generator())), maxInclusive);
}

} // namespace engine
