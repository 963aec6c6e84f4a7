// The scheduler: routines and delayed calls of components.
//
// Routines resume in two phases of the frame: after the per-frame hooks (next-frame, second and
// condition waits) and after drawing (end-of-frame waits). Each phase resumes the routines in the
// order they were started, those started during the phase waiting for the next one. Delayed calls
// run after the routines of the first phase, in the order they were asked for.
//
// A started routine is a chain (see routine.hpp) found by its id in a hash map; each component keeps
// the list of its own chains, so ending a component's routines costs as much as it has routines.
#pragma once

#include "platform/core/routine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scheduler;

// The frame the scheduler works in; the engine advances it.
struct FrameClock {
    double time = 0;
    long long frame = 0;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Seconds, Until, Routine, Ready };

// One started routine with the children it awaits: the outermost frame owns the chain of awaited
// children, and `leaf` is the innermost one, the frame that waits.
struct RoutineChain {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    Routine::Handle root;
    Routine::Handle leaf;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    long long suspendFrame = 0;
    uint64_t suspendPhase = 0;
    std::function<bool()> until;
    uint64_t waitingFor = 0;
    std::vector<uint64_t> waiters; // routines waiting for this one through its handle
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine up to its first wait; none when the owner's object is not active.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    void StopAllOf(const Component& owner);
    bool Running(uint64_t id) const;

    // Calls the operation by name after `delay` seconds, then every `rate` seconds when above zero.
    void Invoke(Component& owner, const std::string& operation, double delay, double rate);
    // Cancels the owner's calls of `operation`, or all of them without one.
    void CancelInvoke(const Component& owner, const std::string* operation);
    bool IsInvoking(const Component& owner, const std::string& operation) const;

    // The frame's phases.
    void ResumeRoutines() { ResumePhase(false); }
    void RunDelayedCalls();
    void ResumeEndOfFrame() { ResumePhase(true); }
    // Forgets ended routines; once per frame, after its last phase.
    void Collect();
    // Ends every routine without resuming any and drops every delayed call.
    void Clear();

    // For the waits: the innermost frame of `chain` suspends on `kind`.
    void Suspend(RoutineChain& chain, WaitKind kind);
    // Makes `waiting` wait for the routine `id`; false when that one is not running.
    bool WaitFor(RoutineChain& waiting, uint64_t id);
    double time() const { return clock_.time; }

private:
    struct DelayedCall {
        Component* owner;
        std::shared_ptr<bool> alive;
        std::string operation;
        double due;
        double rate; // zero or below: once
        bool cancelled = false;
    };

    RoutineChain* Find(uint64_t id) const;
    void ResumePhase(bool endOfFrame);
    void Resume(RoutineChain& chain);
    void End(RoutineChain& chain);

    const FrameClock& clock_;
    std::unordered_map<uint64_t, std::unique_ptr<RoutineChain>> chains_;
    std::vector<RoutineChain*> order_; // start order; ended ones stay until Collect
    std::unordered_map<const Component*, std::vector<RoutineChain*>> byOwner_;
    std::vector<std::unique_ptr<DelayedCall>> delayed_;
    uint64_t nextId_ = 1;
    uint64_t phase_ = 0;
    bool ended_ = false;
};

} // namespace engine
