/*
 * Runs coroutines and delayed operations on behalf of components. Each routine gets a RoutineChain
 * record, owned by `chains_` and also listed in resume order and by owner. An await notes on the
 * record what it waits for, and ResumePhase resumes the innermost frame once that has come. Ending
 * a routine destroys its frames at once but keeps the record until Collect, so loops and
 * references stay valid while routine code starts or stops others. Delayed calls live in a list of
 * their own, which RunDelayedCalls works through.
 */
#include "platform/core/scheduler.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/core/world.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scheduler::~Scheduler() { Clear(); }

// The record can outlive its component, so the owner is named only while its alive flag holds.
static DispatchSite RoutineSite(const RoutineChain& chain, const char* what)
{
    if (chain.ownerAlive && *chain.ownerAlive)
        return {.component = chain.owner, .hook = what};
    return {.label = "a routine"};
}

// ---- Routines ----------------------------------------------------------------------------------

RoutineHandle Scheduler::Start(Component& owner, Routine routine)
{
    // Runs the routine up to its first wait before returning, so the handle may already name a
    // finished one.
    if (!routine)
        return {};
    GameObject* object = owner.destroyPending() ? nullptr : &owner.gameObject();
    if (!object || !object->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (object ? object->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto owned = std::make_unique<RoutineChain>();
    RoutineChain& chain = *owned;
    chain.scheduler = this;
    chain.id = nextId_++;
    chain.owner = &owner;
    chain.ownerAlive = owner.aliveFlag();
    // The chain takes over the frame here and destroys it in End or Clear. `root` is the outermost
    // frame, `leaf` the one to resume next.
    chain.root = chain.leaf = routine.Release();
    chain.root.promise().chain = &chain;
    chains_.emplace(chain.id, std::move(owned));
    order_.push_back(&chain);
    byOwner_[&owner].push_back(&chain);
    // Comes after the registration, so the first step can already stop its own routine. The id is
    // still readable afterwards because End leaves the record in place.
    Resume(chain);
    return RoutineHandle(chain.id);
}

RoutineChain* Scheduler::Find(uint64_t id) const
{
    auto it = chains_.find(id);
    return it == chains_.end() ? nullptr : it->second.get();
}

bool Scheduler::Running(uint64_t id) const
{
    const RoutineChain* chain = Find(id);
    return chain && !chain->done && !chain->stopped;
}

void Scheduler::Stop(uint64_t id)
{
    RoutineChain* chain = Find(id);
    if (!chain || chain->done)
        return;
    chain->stopped = true;
    // A routine that stops itself (or the one that started it) ends once its step returns.
    if (!chain->running)
        End(*chain);
}

void Scheduler::StopAllOf(const Component& owner)
{
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    // Ids are copied first, since Stop can remove entries from this list and even the list itself.
    std::vector<uint64_t> ids;
    for (const RoutineChain* chain : it->second)
        ids.push_back(chain->id);
    for (uint64_t id : ids)
        Stop(id);
}

// The frame and phase noted here keep ResumePhase from waking the routine too early.
void Scheduler::Suspend(RoutineChain& chain, WaitKind kind)
{
    chain.wait = kind;
    chain.suspendFrame = clock_.frame;
    chain.suspendPhase = phase_;
}

// False means the target is already over, and the caller goes on without suspending.
bool Scheduler::WaitFor(RoutineChain& waiting, uint64_t id)
{
    RoutineChain* target = Find(id);
    if (!target || target->done || target->stopped)
        return false;
    waiting.waitingFor = id;
    target->waiters.push_back(waiting.id);
    Suspend(waiting, WaitKind::Routine);
    return true;
}

void Scheduler::Resume(RoutineChain& chain)
{
    // While this is set, Stop only marks the chain, because destroying a frame that is executing
    // would be undefined behaviour.
    chain.running = true;
    chain.wait = WaitKind::None;
    // A routine's own errors are kept in its promise, so resuming never throws.
    chain.leaf.resume();
    chain.running = false;
    if (chain.root.done()) {
        // Must precede End, which destroys the promise holding the error.
        ReportError(RoutineSite(chain, "routine"), chain.root.promise().error);
        End(chain);
    } else if (chain.stopped) {
        End(chain);
    }
}

void Scheduler::End(RoutineChain& chain)
{
    if (chain.done)
        return;
    // Read before the frame goes. The flags are set before it as well, so a destructor in the
    // frame that calls Stop on this routine finds it done.
    bool finished = chain.root.done();
    chain.done = chain.stopped = true;
    ended_ = true;
    if (auto it = byOwner_.find(chain.owner); it != byOwner_.end()) {
        auto& list = it->second;
        list.erase(std::find(list.begin(), list.end(), &chain));
        if (list.empty())
            byOwner_.erase(it);
    }
    // Destroying the outermost frame destroys the awaited children with it, and whatever their
    // frames hold (a pending web request, say).
    std::exchange(chain.root, {}).destroy();
    chain.leaf = {};
    chain.until = nullptr;
    // Routines waiting for this one go on: at once when it ran to its end, in the next routine phase
    // when it was stopped from outside.
    for (uint64_t id : std::exchange(chain.waiters, {})) {
        // Looked up by id, as the waiter may have ended meanwhile. One that is running, further up
        // the call stack, cannot be resumed again and is left for the next phase.
        RoutineChain* waiting = Find(id);
        if (!waiting || waiting->done || waiting->wait != WaitKind::Routine || waiting->waitingFor != chain.id)
            continue;
        if (finished && !waiting->running)
            Resume(*waiting);
        else
            waiting->wait = WaitKind::Ready;
    }
}

void Scheduler::ResumePhase(bool endOfFrame)
{
    uint64_t phase = ++phase_;
    // Routines started during the phase wait for the next one.
    size_t count = order_.size();
    // Goes by index because a resumed routine may append to `order_`, which would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        RoutineChain& chain = *order_[i];
        if (chain.done || chain.running)
            continue;
        if (!(chain.ownerAlive && *chain.ownerAlive)) {
            Stop(chain.id);
            continue;
        }
        bool laterFrame = chain.suspendFrame < clock_.frame;
        bool ready = false;
        switch (chain.wait) {
        case WaitKind::EndOfFrame:
            // A routine resumed earlier in this same loop, through End, may wait for the end of
            // frame again; its phase then equals the current one, and it sleeps until a later
            // phase.
            ready = endOfFrame && chain.suspendPhase < phase;
            break;
        case WaitKind::NextFrame:
            ready = !endOfFrame && laterFrame;
            break;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding: 0.1 added eight times gives slightly less than 0.8
            // and still counts as due. Even a wait of 0 seconds lasts until a later frame.
            ready = !endOfFrame && laterFrame && clock_.time + 1e-9 >= chain.resumeAt;
            break;
        case WaitKind::Until:
            if (!endOfFrame && laterFrame &&
                !Guarded(RoutineSite(chain, "WaitUntil"), [&] { ready = chain.until(); })) {
                Stop(chain.id);
                continue;
            }
            break;
        case WaitKind::Ready:
            ready = true;
            break;
        // A routine waiting for another one is left alone here; End wakes it.
        default:
            break;
        }
        if (ready)
            Resume(chain);
    }
}

// Must not run while a routine is being resumed, since the callers hold references to the records.
// `order_` is cleaned first because its test reads records that `chains_` owns.
void Scheduler::Collect()
{
    if (!ended_)
        return;
    ended_ = false;
    std::erase_if(order_, [](const RoutineChain* chain) { return chain->done; });
    std::erase_if(chains_, [](const auto& entry) { return entry.second->done; });
}

void Scheduler::Clear()
{
    // Every chain counts as ended before any frame goes, so that destructors in a frame that stop
    // or start routines find nothing to resume.
    std::vector<Routine::Handle> roots;
    for (RoutineChain* chain : order_) {
        chain->done = chain->stopped = true;
        if (chain->root)
            roots.push_back(std::exchange(chain->root, {}));
    }
    for (auto root : roots)
        root.destroy();
    order_.clear();
    chains_.clear();
    byOwner_.clear();
    delayed_.clear();
}

// ---- The waits ---------------------------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle ending) noexcept
{
    // Passes control straight to the parent if the child had suspended before. A child that ends
    // in its first run returns to ChildAwaiter instead, and a stopped chain returns to Resume,
    // which ends it.
    auto& promise = ending.promise();
    RoutineChain* chain = promise.chain;
    if (promise.resumesParent && promise.continuation && chain && !chain->stopped) {
        chain->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent)
{
    chain = parent.promise().chain;
    if (chain->stopped)
        return true; // the scheduler ends the chain as soon as this step returns
    Handle handle = child.handle_;
    auto& promise = handle.promise();
    promise.chain = chain;
    promise.continuation = parent;
    chain->leaf = handle;
    // The child's first run happens inside this call; a child that ends in it returns here, and the
    // parent goes on without suspending.
    handle.resume();
    if (handle.done()) {
        chain->leaf = parent;
        // False lets the parent go on at once; if the child stopped the chain, the parent stays
        // suspended.
        return chain->stopped;
    }
    // Set only after the first run, during which the parent is still inside its own await and must
    // not be resumed.
    promise.resumesParent = true;
    return true;
}

void Routine::ChildAwaiter::await_resume() const noexcept
{
    // A child's error is reported, not rethrown, so the parent carries on after the await.
    if (child && chain)
        ReportError(RoutineSite(*chain, "routine"), child.handle_.promise().error);
}

bool RoutineHandle::running() const
{
    World* world = World::CurrentOrNull();
    return world && id_ && world->scheduler().Running(id_);
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting)
{
    RoutineChain& chain = *waiting.promise().chain;
    return chain.scheduler->WaitFor(chain, id);
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    RoutineChain& chain = *h.promise().chain;
    chain.scheduler->Suspend(chain, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const
{
    RoutineChain& chain = *h.promise().chain;
    chain.scheduler->Suspend(chain, WaitKind::EndOfFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    RoutineChain& chain = *h.promise().chain;
    chain.resumeAt = chain.scheduler->time() + seconds;
    chain.scheduler->Suspend(chain, WaitKind::Seconds);
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    RoutineChain& chain = *h.promise().chain;
    // The condition is not tried now; its first test comes in a later frame.
    chain.until = std::move(condition);
    chain.scheduler->Suspend(chain, WaitKind::Until);
}

// ---- Delayed calls -----------------------------------------------------------------------------

void Scheduler::Invoke(Component& owner, const std::string& operation, double delay, double rate)
{
    auto call = std::make_unique<DelayedCall>();
    call->owner = &owner;
    call->alive = owner.aliveFlag();
    call->operation = operation;
    // A negative delay counts as 0. A rate of 0 or less makes the call run once.
    call->due = clock_.time + std::max(0.0, delay);
    call->rate = rate;
    delayed_.push_back(std::move(call));
}

void Scheduler::CancelInvoke(const Component& owner, const std::string* operation)
{
    // Calls are only marked, so an operation may cancel calls while RunDelayedCalls is walking the
    // list. A null operation cancels all of the owner's.
    for (auto& call : delayed_)
        if (call->owner == &owner && (!operation || call->operation == *operation))
            call->cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& operation) const
{
    for (const auto& call : delayed_)
        if (call->owner == &owner && !call->cancelled && call->operation == operation)
            return true;
    return false;
}

void Scheduler::RunDelayedCalls()
{
    // Calls asked for during this phase wait for the next frame's.
    size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = *delayed_[i];
        if (call.cancelled || !(call.alive && *call.alive)) {
            call.cancelled = true;
            continue;
        }
        if (clock_.time + 1e-9 < call.due)
            continue;
        Component* owner = call.owner;
        std::string operation = call.operation;
        // Counts from the due time, not from now, which keeps the rhythm. With due 1.0, rate 0.5
        // and time 2.2 it runs once, and the next due time is 1.5. A single call is marked before
        // it runs, so its operation already sees it as no longer pending.
        if (call.rate > 0)
            call.due += call.rate;
        else
            call.cancelled = true;
        Guarded({.component = owner, .hook = "Invoke"}, [&] {
            if (!owner->typeInfo() || !owner->typeInfo()->FindOp(operation)) {
                Debug::LogError("Trying to Invoke method: " + owner->TypeName() + "." + operation +
                                " couldn't be called.");
                return;
            }
            if (auto r = CallOperation(*owner, operation, {}); !r)
                throw std::runtime_error(r.error().message);
        });
    }
    // Removal waits until the loop is over, so the indexes above stay right.
    std::erase_if(delayed_, [](const auto& call) { return call->cancelled; });
}

} // namespace engine
