// Change numbers: what a copy of the scene kept elsewhere (Bullet's collision objects) needs to
// know about what changed since it was last brought up to date.
//
// Every change to a value such a copy is built from (a transform's local pose, parent or screen
// placement, an object's layer, a collider's shape fields) takes the next number of one count. The
// keeper of a copy remembers the count when it last synced: when the count has not moved, nothing
// changed and the sync is skipped; otherwise only what carries a later number is looked at. The
// count only grows (64 bits do not wrap in the life of a process), so it is never reset, and two
// engines alive at once (tests) each compare against their own remembered number.
#pragma once

#include <cstdint>
#include <utility>

namespace engine {

class ChangeCount {
public:
    static uint64_t Now() { return count_; }
    static uint64_t Next() { return ++count_; }

private:
    // Not reset between tests: a count that only grows cannot make a later change look old.
    inline static uint64_t count_ = 0;
};

// A field whose every assignment takes a change number. It reads as its value; scene data and
// copies write it through assignment, so no write goes unmarked.
template <typename T>
class Marked {
public:
    Marked() = default;
    Marked(T value) : value_(std::move(value)) {}
    Marked(const Marked& other) : value_(other.value_) {}
    Marked& operator=(const Marked& other) { return *this = other.value_; }
    Marked& operator=(T value)
    {
        value_ = std::move(value);
        changedAt_ = ChangeCount::Next();
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    // The change number of the last assignment; 0 for a value never assigned since it was made
    // (whoever keeps a copy builds it from the value as it is when it starts keeping one).
    uint64_t changedAt() const { return changedAt_; }

private:
    T value_{};
    uint64_t changedAt_ = 0;
};

} // namespace engine
