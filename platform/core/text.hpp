// The engine log, number texts and small string helpers.
//
// Every log entry goes to each registered sink in the order written. The runner prints entries to
// standard output; tests attach a `MemoryLogSink` and read what was written.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
};

// Keeps every entry; the test helper `Contains` answers whether some entry holds a text.
class MemoryLogSink : public LogSink {
public:
    MemoryLogSink() { Debug::AddSink(this); }
    ~MemoryLogSink() override { Debug::RemoveSink(this); }
    MemoryLogSink(const MemoryLogSink&) = delete;
    MemoryLogSink& operator=(const MemoryLogSink&) = delete;

    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    // Texts of all entries, in order.
    std::vector<std::string> Texts() const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

// Number texts. Floats are printed as the shortest text that reads back as the same float.
std::string FloatText(float value);
// "F1" and friends: fixed point with `decimals` digits, half away from zero.
std::string FormatFixed(double value, int decimals);
// "N0": whole number with "," group separators.
std::string FormatGrouped(double value);
// "0#" / "00": at least `digits` digits.
std::string FormatMinDigits(long long value, int digits);
// Nearest whole number, half away from zero.
long long RoundHalfAway(double value);
// Nearest whole number, a half to the even neighbour (0.5 gives 0, 1.5 and 2.5 give 2, -2.5
// gives -2). Independent of the floating-point rounding mode; NaN gives 0, and values beyond the
// range of the result give its nearest end.
long long RoundHalfEven(double value);

std::vector<std::string> Split(std::string_view text, char separator);
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// The one seedable source of randomness.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // The same over 64-bit bounds, for a range given by 32-bit ends with an exclusive upper bound
    // one past the greatest (`Range64(a, std::int64_t{b} + 1)`), which the 32-bit form cannot hold
    // when b is the greatest int. Every value of the 64-bit range is allowed at both ends.
    static std::int64_t Range64(std::int64_t minInclusive, std::int64_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static std::mt19937_64& Generator();
};

} // namespace engine
