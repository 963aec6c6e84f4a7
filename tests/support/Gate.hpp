// Test support: a door that a server handler waits at until the test opens it. The wait is bounded,
// so a failing test ends instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testing_support {

class Gate {
public:
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait(std::chrono::seconds bound = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, bound, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

} // namespace testing_support
