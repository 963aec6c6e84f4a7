#include "devserver/ConnectionPool.hpp"

namespace devserver {

void ConnectionPool::enqueue(std::function<void()> task)
{
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Idle threads that have been woken but not yet taken their task are still counted as idle, so
    // the comparison is with the queue, not with zero.
    if (tasks_.size() > idle_ && threads_.size() < maxThreads_)
        threads_.emplace_back([this] { Work(); });
    wake_.notify_one();
}

void ConnectionPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& thread : threads)
        thread.join();
}

void ConnectionPool::Work()
{
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return shuttingDown_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty())
            return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace devserver
