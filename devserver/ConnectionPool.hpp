// The worker threads that serve connections. The library's own pool has a fixed size, so as many slow
// clients as it has threads keep every other client waiting; this one starts another thread whenever a
// connection arrives and no thread is free, up to a ceiling far above what a demo or a test opens.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace devserver {

class ConnectionPool : public httplib::TaskQueue {
public:
    explicit ConnectionPool(size_t maxThreads) : maxThreads_(maxThreads) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;
    ~ConnectionPool() override { shutdown(); }

    void enqueue(std::function<void()> task) override;
    // Runs the tasks still queued, then joins every thread.
    void shutdown() override;

private:
    void Work();

    const size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool shuttingDown_ = false;
};

} // namespace devserver
