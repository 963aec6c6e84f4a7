// Routines: C++20 coroutines that the engine resumes once per frame.
//
// A routine is started by a component (`StartCoroutine`), runs at once up to its first wait and is
// then kept by the engine's scheduler on behalf of that component: deactivating or destroying the
// component's object ends it. The waits:
//   co_await NextFrame{};              resumes in the routine phase of the next frame
//   co_await EndOfFrame{};             resumes after this frame has been drawn
//   co_await WaitSeconds{5};           resumes in the first frame whose time is 5 s later or more
//   co_await WaitUntil{[&]{ ... }};    tested once per frame from the next frame on
//   co_await ChildRoutine();           runs the child and goes on when it has ended
//   co_await handle;                   waits for an already started routine to end
//
// A started routine and the children it awaits form one chain, which the scheduler knows by the
// routine's id. An awaited child lives in its parent's frame and resumes the parent itself when it
// ends, in the same phase; stopping the routine destroys the whole chain. An error thrown inside a
// routine or a child is logged and ends it; a parent waiting for that child goes on. A routine awaited
// through its handle was started on its own: stopping the routine that waits leaves it running, and
// stopping it lets the routine that waits go on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineChain;

class [[nodiscard]] Routine {
public:
    struct FinalAwaiter;
    struct promise_type {
        RoutineChain* chain = nullptr;
        // The parent awaiting this routine as a child; it resumes the parent when it ends, once the
        // parent has suspended on it (a child that ends during its first run returns to it instead).
        std::coroutine_handle<promise_type> continuation;
        bool resumesParent = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle ending) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_)
            handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one, in the awaiting one's chain.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

inline Routine::FinalAwaiter Routine::promise_type::final_suspend() noexcept { return {}; }

// Owns the child for as long as the parent waits: destroying the parent's frame destroys the child.
struct Routine::ChildAwaiter {
    Routine child;
    RoutineChain* chain = nullptr;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept;
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Identifies a started routine; stopping it twice or after its end is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // True while the routine has neither ended nor been stopped.
    bool running() const;

    struct Awaiter {
        uint64_t id;
        bool await_ready() const noexcept { return id == 0; }
        bool await_suspend(Routine::Handle waiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id_}; }

private:
    uint64_t id_ = 0;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

} // namespace engine
