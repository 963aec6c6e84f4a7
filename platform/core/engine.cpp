/*
 * Runs the simulation frame by frame for the one engine alive at a time. `Step` drives the frame:
 * a pending scene load, starts, hooks, routines, delayed calls and at the end the destroys. New
 * objects enter through `AdoptAll`, which registers their components and then wakes them. Hooks
 * run inside `Guard`, so an ordinary error is logged, while a `DataError` travels up and becomes
 * the result of `Step`. Hooks may add or remove things during a pass, so loops work on a count
 * taken beforehand or on `Ref` handles, and emptied slots and finished routines are cleared after
 * the passes.
 */
#include "platform/core/engine.hpp"

#include "platform/app/app.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/input/input.hpp"
#include "platform/media/audio.hpp"
#include "platform/net/net.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/tracking/tracking.hpp"
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace fs = std::filesystem;

// `None` holds while a routine runs. `Child` is not polled by `ResumeRoutines`: the routine waited
// for resumes its waiter when it ends, in `ResumeState`.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Child };

// Bookkeeping for one coroutine. It is held by pointer, so its address stays good when `routines_`
// grows, and it outlives the coroutine frame until the end of `Step` erases it.
struct RoutineState {
    Routine::Handle handle;
    // May dangle once the component is gone; look at `ownerAlive` before following it. Comparing
    // the address, as `StopRoutinesOf` does, needs no such check.
    Component* owner = nullptr;
    std::shared_ptr<bool> ownerAlive;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;
    // Frame and tick of the last wait. `ResumeRoutines` compares them with the current ones, so a
    // routine isn't resumed twice by the pass in which it suspended.
    long long suspendFrame = 0;
    uint64_t suspendTick = 0;
    std::function<bool()> until;
    uint64_t waitingFor = 0; // a child or another routine
    // `done` means the coroutine frame is destroyed and `handle` is empty. `stopped` without
    // `done` means a stop was asked for while the routine was running, and `ResumeState` finishes
    // the job when control returns.
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// A delayed call by operation name. `owner` is followed only after `alive` has been checked;
// cancelled entries stay in the list until `RunInvocations` has finished its loop.
struct Engine::Invocation {
    Component* owner;
    std::shared_ptr<bool> alive;
    std::string operation;
    double due;
    double rate; // below zero: once
    bool cancelled = false;
};

// Holds a handle, not a pointer, because the object may go by another way before `due`; the entry
// then does nothing.
struct Engine::PendingDestroy {
    Ref<Object> object;
    double due;
};

static Engine* current = nullptr;

Engine& Engine::Current()
{
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

// Names are matched exactly, in lower case; an empty or unknown name gives `Other`.
static RuntimePlatform PlatformFromName(const std::string& name)
{
    if (name == "android")
        return RuntimePlatform::Android;
    if (name == "iphone")
        return RuntimePlatform::IPhonePlayer;
    return RuntimePlatform::Other;
}

Engine::Engine(EngineOptions options) : options_(std::move(options))
{
    if (current)
        throw std::logic_error("only one engine may run at a time");
    // Set before the services are built, so code reached from their constructors can already call
    // `Current()`.
    current = this;
    if (options_.dataRoot.empty()) {
        std::random_device rd;
        // Without a data root, each run gets its own randomly named directory under the system's
        // temporary one.
        options_.dataRoot = fs::temp_directory_path() / ("vantrel-" + std::to_string(rd()) + std::to_string(rd()));
    }
    std::error_code ec;
    fs::create_directories(options_.dataRoot, ec);
    Random::Seed(options_.seed);
    if (!options_.projectRoot.empty()) {
        auto project = Project::Open(options_.projectRoot, options_.settings);
        if (!project) {
            // A constructor that throws gets no destructor call, so the pointer must be cleared
            // here; otherwise the next engine would be refused as a second one.
            current = nullptr;
            throw DataError(project.error().message);
        }
        project_ = std::move(*project);
    }
    app_ = std::make_unique<AppServices>(options_.dataRoot, options_.projectRoot, PlatformFromName(options_.platform),
                                         project_ ? project_->settings() : options_.settings);
    input_ = std::make_unique<Input>();
    ui_ = std::make_unique<UiEvents>();
    // An opened project's settings win over those in the options, which serve only when there is
    // no project.
    const auto& runSettings = project_ ? project_->settings() : options_.settings;
    tracking_ = std::make_unique<Tracking>(runSettings);
    bundles_ = std::make_unique<AssetBundles>(runSettings);
    AddPump([] { WebRequests::Pump(); });
}

Engine::~Engine()
{
    // Objects go with their hooks silenced; routines first, so that none resumes into a dead owner.
    for (auto& r : routines_)
        if (r->handle)
            r->handle.destroy();
    routines_.clear();
    invocations_.clear();
    roots_.clear();
    // Cleared last, so destructors run by `roots_.clear()` can still reach the engine through
    // `Current()`.
    current = nullptr;
}

// ---- Dispatch ----------------------------------------------------------------------------------

void RunGuarded(std::string_view label, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const DataError&) {
        // Bad data isn't one handler's problem: it goes on up to `Step`, which abandons the rest
        // of the frame and returns the message as an error.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string(e.what()) + " (in " + std::string(label) + ")");
    } catch (...) {
        Debug::LogError("unknown error (in " + std::string(label) + ")");
    }
}

// Runs one hook of a component and logs a standard exception with type, hook and object path, so
// the caller can go on with the next component. `DataError` is passed up to `Step`.
static void Guard(Component& c, const char* hook, const std::function<void()>& f)
{
    try {
        f();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string(e.what()) + " (in " + c.TypeName() + "." + hook + " on '" +
                        c.gameObject().Path() + "')");
    }
}

void Engine::Register(Component& component)
{
    // `order_` must equal the component's slot in `components_`; `DestroyComponentNow` uses it to
    // empty the slot without a search, and `Compact` renews it when slots move.
    component.order_ = components_.size();
    components_.push_back(&component);
}

void Engine::Awaken(Component& c)
{
    // Set before the hook, so that an activation change made inside `Awake` doesn't call it a
    // second time.
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
}

// Wakes the components of one object, without its children. `Awake` runs even for a disabled
// component; `OnEnable` needs it enabled too.
void Engine::OnActivated(GameObject& object)
{
    // The hooks may add or remove components, so the loop walks a copy made of handles. A
    // component added meanwhile isn't in this list.
    std::vector<Ref<Component>> list;
    for (auto& c : object.components_)
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->destroyPending_ || !object.activeInHierarchy_)
            continue;
        if (!c->awoken_)
            Awaken(*c);
        // `Awake` may have destroyed the component, disabled it or deactivated the object, so
        // everything is tested again. `enableCalled_` keeps `OnEnable` and `OnDisable` strictly in
        // pairs.
        if (ref.Get() && c->enabled_ && !c->enableCalled_ && object.activeInHierarchy_) {
            c->enableCalled_ = true;
            Guard(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void Engine::OnDeactivated(GameObject& object)
{
    std::vector<Ref<Component>> list;
    for (auto& c : object.components_)
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c)
            continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            Guard(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Deactivating the object ends the component's routines even if it was already disabled.
        // Disabling just the component, in `ComponentEnabledChanged`, leaves them running.
        if (ref.Get())
            StopRoutinesOf(*c);
    }
}

// Brings the hooks in line with a changed `enabled_`. On an inactive object nothing runs now;
// `OnActivated` reads the flag when the object becomes active.
void Engine::ComponentEnabledChanged(Component& c)
{
    if (!c.gameObject_->activeInHierarchy_ || c.destroyPending_)
        return;
    if (c.enabled_ && !c.enableCalled_) {
        if (!c.awoken_)
            Awaken(c);
        c.enableCalled_ = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c.enabled_ && c.enableCalled_) {
        c.enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// ---- Objects -----------------------------------------------------------------------------------

static void MarkInWorld(GameObject& o, std::vector<GameObject*>& order)
{
    order.push_back(&o);
    for (auto& child : o.children())
        MarkInWorld(*child, order);
}

// Takes ownership of a single tree and returns a plain pointer to it; the parent or `roots_` owns
// it from then on. Null in, null out.
GameObject* Engine::Adopt(std::unique_ptr<GameObject> object, Transform* parent)
{
    if (!object)
        return nullptr;
    GameObject* raw = object.get();
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::move(object));
    AdoptAll(std::move(one), parent);
    return raw;
}

void Engine::AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent)
{
    // Every object of the batch is in the world before the first hook runs, so a creation hook
    // finds objects that come later in the scene.
    std::vector<GameObject*> order;
    for (auto& object : objects)
        MarkInWorld(*object, order);
    for (GameObject* o : order) {
        // Registration follows tree order, which fixes the order in which `RunStarts` and
        // `RunHook` later visit these components.
        o->inWorld_ = true;
        for (auto& c : o->components_)
            Register(*c);
    }
    for (auto& object : objects) {
        if (parent) {
            object->parent_ = &parent->gameObject();
            parent->gameObject().children_.push_back(std::move(object));
        } else {
            object->parent_ = nullptr;
            roots_.push_back(std::move(object));
        }
    }
    // Flags settle first (as built they may be stale), then hooks run in tree order.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    // `order` lists parents before children, so a parent's flag is already settled when its child
    // reads it. With an inactive root, a child whose own `activeSelf_` is true still comes out
    // inactive.
    for (GameObject* o : order)
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    // An earlier hook may have destroyed or deactivated a later object, hence the handle and the
    // second look at the flag.
    for (auto& ref : refs)
        if (GameObject* o = ref.Get(); o && o->activeInHierarchy_)
            OnActivated(*o);
}

// Gives up ownership of a root to the caller. Returns null, and changes nothing, when the object
// isn't in `roots_`.
std::unique_ptr<GameObject> Engine::DetachRoot(GameObject& object)
{
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end())
        return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Engine::AttachRoot(std::unique_ptr<GameObject> object)
{
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent)
{
    return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays)
{
    auto copy = CopyObjectTree(original);
    if (!copy)
        throw std::runtime_error("Instantiate: " + copy.error().message);
    (*copy)->name = original.name + " (Clone)";
    // Read before `Adopt`, since the hooks it runs may move the original. The pose is put back
    // after adoption, when the parent is known, so the copy's world pose matches whatever the
    // parent's transform is.
    Vec3 worldPos = original.transform().position();
    Quat worldRot = original.transform().rotation();
    GameObject* made = Adopt(std::move(*copy), parent);
    if (worldPositionStays) {
        made->transform().SetPosition(worldPos);
        made->transform().SetRotation(worldRot);
    }
    return made;
}

// Only queues the request; `RunDestroys` carries it out at the end of a frame, so the object stays
// usable for the rest of this one. A negative delay counts as zero, and queuing the same object
// twice is harmless because the second handle is empty by then.
void Engine::Destroy(Object* object, float delay)
{
    if (!object)
        return;
    destroys_.push_back({Ref<Object>(object), time_ + std::max(0.0f, delay)});
}

void Engine::DontDestroyOnLoad(GameObject* object)
{
    if (!object)
        return;
    // The flag goes on the root because `UnloadScene` looks at roots alone; the whole tree around
    // the object therefore survives a scene change.
    GameObject* root = &object->transform().root()->gameObject();
    root->persistent_ = true;
}

// Searches depth first, parent before children, and skips an inactive object together with
// everything below it.
static GameObject* FindIn(GameObject& o, std::string_view name)
{
    if (!o.activeInHierarchy())
        return nullptr;
    if (o.name == name)
        return &o;
    for (auto& child : o.children())
        if (GameObject* found = FindIn(*child, name))
            return found;
    return nullptr;
}

GameObject* Engine::Find(std::string_view name) const
{
    if (name.find('/') != std::string_view::npos) {
        // For "/A/B/C" the leading slash is dropped, the root must be named "A", and "B/C" is
        // looked up below it. If that fails, the next root with the same name is tried.
        std::string_view path = name.front() == '/' ? name.substr(1) : name;
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (const auto& root : roots_) {
            if (root->name != rootName || !root->activeInHierarchy())
                continue;
            Transform* t = root->transform().Find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& root : roots_)
        if (GameObject* found = FindIn(*root, name))
            return found;
    return nullptr;
}

std::vector<GameObject*> Engine::Roots() const
{
    std::vector<GameObject*> out;
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

// Runs the closing hooks and unhooks the component from the engine, but doesn't free it: that is
// left to the caller, which owns the list it sits in. `OnDestroy` runs only if `Awake` was called.
void Engine::DestroyComponentNow(Component& c)
{
    if (c.destroyPending_)
        return;
    Ref<Component> ref(&c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // The hook just run may have led to the component being freed; `c` must not be touched after
    // that.
    if (!ref.Get())
        return;
    if (c.awoken_)
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!ref.Get())
        return;
    c.destroyPending_ = true;
    StopRoutinesOf(c);
    CancelInvoke(c, nullptr);
    if (c.order_ < components_.size() && components_[c.order_] == &c) {
        // The slot is emptied, not erased, because a loop over `components_` may be under way and
        // erasing would shift its indices. `Compact` closes the gap at the end of the frame.
        components_[c.order_] = nullptr;
        compactNeeded_ = true;
    }
}

void Engine::DestroyNow(GameObject& object)
{
    if (object.destroyPending_)
        return;
    std::vector<GameObject*> order;
    object.CollectPreOrder(order);
    // The whole tree is marked before any hook runs, so a hook that destroys an object of this
    // tree again returns at once from the check above.
    for (GameObject* o : order)
        o->destroyPending_ = true;
    // Hooks may destroy other objects or reparent; each object is looked up again through its handle.
    std::vector<Ref<Component>> components;
    for (GameObject* o : order)
        for (auto& c : o->components_)
            components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.Get())
            DestroyComponentNow(*c);
    // The parent is read after the hooks, as they may have moved the object. Taking it out of its
    // list first means that the list no longer holds it while its destructors run.
    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else {
        owned = DetachRoot(object);
    }
    owned.reset();
}

// ---- Routines ----------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine)
{
    // An empty routine, or an owner that is inactive or being destroyed, gives an empty handle and
    // runs nothing.
    if (!routine)
        return {};
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy_ || owner.destroyPending_) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (owner.gameObject_ ? owner.gameObject_->name : std::string("?")) + "' is inactive!");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = &owner;
    state->ownerAlive = owner.aliveFlag();
    state->id = nextRoutineId_++;
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    // The routine runs up to its first wait before this call returns. `raw` stays valid even if it
    // ended there, since finished states are erased only at the end of `Step`.
    ResumeState(*raw);
    return RoutineHandle(raw->id);
}

// Starts a routine that another one awaits. `finished` tells the awaiter not to suspend: either
// the owner is gone or the child ended without waiting. The child takes over the parent's owner,
// so stopping that component's routines ends both.
RoutineHandle Engine::StartChildRoutine(RoutineState& parent, Routine routine, bool& finished)
{
    finished = false;
    Component* owner = parent.ownerAlive && *parent.ownerAlive ? parent.owner : nullptr;
    if (!owner) {
        finished = true;
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->ownerAlive = parent.ownerAlive;
    state->id = nextRoutineId_++;
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    // The parent is running (it is awaiting); the child runs up to its first wait inside it.
    ResumeState(*raw);
    if (raw->done) {
        finished = true;
        return {};
    }
    parent.wait = WaitKind::Child;
    parent.waitingFor = raw->id;
    return RoutineHandle(raw->id);
}

// Makes a routine wait for one that already exists; an ended or unknown id counts as finished.
void Engine::WaitForRoutine(RoutineState& waiting, uint64_t id, bool& finished)
{
    finished = !RoutineRunning(id);
    if (!finished) {
        waiting.wait = WaitKind::Child;
        waiting.waitingFor = id;
    }
}

bool Engine::RoutineRunning(uint64_t id) const
{
    for (const auto& r : routines_)
        if (r->id == id)
            return !r->done && !r->stopped;
    return false;
}

void Engine::MarkSuspended(RoutineState& state)
{
    state.suspendFrame = frame_;
    state.suspendTick = tick_;
}

void Engine::StopRoutine(uint64_t id)
{
    for (auto& r : routines_)
        if (r->id == id && !r->done) {
            r->stopped = true;
            // A running coroutine can't be destroyed from within itself. It is only flagged here,
            // and `ResumeState` destroys it as soon as it suspends or returns.
            if (!r->running) {
                r->done = true;
                // Destroying the frame also ends what it holds (a pending web request, say).
                r->handle.destroy();
                r->handle = {};
            }
        }
}

void Engine::StopRoutinesOf(const Component& owner)
{
    for (auto& r : routines_)
        if (r->owner == &owner && !r->done)
            StopRoutine(r->id);
}

// Runs a routine to its next wait and cleans up if it ended, failed or was stopped. Calls nest, as
// when a routine starts another, so the previous `currentRoutine_` is kept and restored.
void Engine::ResumeState(RoutineState& state)
{
    if (state.done || state.stopped || !state.handle)
        return;
    RoutineState* previous = currentRoutine_;
    currentRoutine_ = &state;
    state.running = true;
    // Cleared before resuming, because the next `co_await` inside the routine sets the new wait.
    state.wait = WaitKind::None;
    state.handle.resume();
    state.running = false;
    currentRoutine_ = previous;
    uint64_t id = state.id;
    bool failed = false;
    if (auto error = state.handle.promise().error) {
        failed = true;
        try {
            std::rethrow_exception(error);
        } catch (const DataError&) {
            throw;
        } catch (const std::exception& e) {
            std::string where = state.ownerAlive && *state.ownerAlive ? state.owner->DebugName() : "a routine";
            Debug::LogError(std::string(e.what()) + " (in a routine of " + where + ")");
        }
    }
    // A failed routine ends like a finished one, so its waiter goes on too; the error is logged
    // and isn't passed to the waiter.
    if (failed || state.handle.done() || state.stopped) {
        state.done = true;
        state.handle.destroy();
        state.handle = {};
        // A parent waiting for this routine goes on at once.
        for (size_t i = 0; i < routines_.size(); ++i) {
            RoutineState* r = routines_[i].get();
            if (!r->done && r->wait == WaitKind::Child && r->waitingFor == id && !r->running)
                ResumeState(*r);
        }
    }
}

// Called twice a frame, and each call is a new tick. If a frame's passes are ticks 1 and 2, an
// `EndOfFrame` wait begun in tick 1 resumes in tick 2, but one begun in tick 2 has to wait for
// tick 4, the next frame's end.
void Engine::ResumeRoutines(bool endOfFrame)
{
    ++tick_;
    uint64_t phaseTick = tick_;
    // Routines started during this pass are left out; they have already run to their first wait.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->done || r->stopped || r->running)
            continue;
        if (!(r->ownerAlive && *r->ownerAlive)) {
            StopRoutine(r->id);
            continue;
        }
        bool ready = false;
        try {
            switch (r->wait) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame && r->suspendTick < phaseTick;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && r->suspendFrame < frame_;
                break;
            case WaitKind::Seconds:
                // The small margin absorbs rounding in the summed clock: adding 0.1 ten times
                // gives 0.9999999999999999, which must still count as 1. The frame test makes even
                // a wait of zero seconds last until the next frame.
                ready = !endOfFrame && r->suspendFrame < frame_ && time_ + 1e-9 >= r->resumeAt;
                break;
            case WaitKind::Until:
                ready = !endOfFrame && r->suspendFrame < frame_ && r->until();
                break;
            default:
                break;
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string(e.what()) + " (in a routine's wait condition)");
            // A condition that throws would throw again on each frame, so the routine is stopped.
            StopRoutine(r->id);
            continue;
        }
        if (ready)
            ResumeState(*r);
    }
}

bool RoutineHandle::running() const
{
    Engine* e = Engine::CurrentOrNull();
    return e && id_ && e->RoutineRunning(id_);
}

bool RoutineHandle::Awaiter::await_ready() const noexcept
{
    Engine* e = Engine::CurrentOrNull();
    // True means no suspension: awaiting an empty handle or an ended routine goes straight on.
    return !e || !id || !e->RoutineRunning(id);
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting)
{
    bool finished = false;
    Engine::Current().WaitForRoutine(*waiting.promise().state, id, finished);
    if (!finished)
        Engine::Current().MarkSuspended(*waiting.promise().state);
    // Returning false from `await_suspend` resumes the awaiting coroutine at once, which is what
    // an already finished routine calls for.
    return !finished;
}

bool Routine::ChildAwaiter::await_suspend(Handle parent)
{
    bool finished = false;
    Engine::Current().StartChildRoutine(*parent.promise().state, std::move(child), finished);
    if (!finished)
        Engine::Current().MarkSuspended(*parent.promise().state);
    return !finished;
}

void NextFrame::await_suspend(Routine::Handle h) const
{
    auto& s = *h.promise().state;
    s.wait = WaitKind::NextFrame;
    Engine::Current().MarkSuspended(s);
}

void EndOfFrame::await_suspend(Routine::Handle h) const
{
    auto& s = *h.promise().state;
    s.wait = WaitKind::EndOfFrame;
    Engine::Current().MarkSuspended(s);
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    auto& s = *h.promise().state;
    s.wait = WaitKind::Seconds;
    // The clock moves in whole frames, so the wait is rounded up: 0.05 s begun at 1.00 with frames
    // of 0.02 s ends in the frame at 1.06.
    s.resumeAt = Engine::Current().time() + seconds;
    Engine::Current().MarkSuspended(s);
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    auto& s = *h.promise().state;
    s.wait = WaitKind::Until;
    s.until = std::move(condition);
    Engine::Current().MarkSuspended(s);
}

// ---- Delayed calls -----------------------------------------------------------------------------

void Engine::Invoke(Component& owner, const std::string& operation, double delay, double rate)
{
    auto inv = std::make_unique<Invocation>();
    inv->owner = &owner;
    inv->alive = owner.aliveFlag();
    inv->operation = operation;
    inv->due = time_ + std::max(0.0, delay);
    inv->rate = rate;
    invocations_.push_back(std::move(inv));
}

// A null `operation` cancels all of the owner's calls. Entries are flagged, not erased, so this
// may be called from an operation that `RunInvocations` is running.
void Engine::CancelInvoke(const Component& owner, const std::string* operation)
{
    for (auto& inv : invocations_)
        if (inv->owner == &owner && (!operation || inv->operation == *operation))
            inv->cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, const std::string& operation) const
{
    for (const auto& inv : invocations_)
        if (inv->owner == &owner && !inv->cancelled && inv->operation == operation)
            return true;
    return false;
}

void Engine::RunInvocations()
{
    // Calls queued by an operation in this pass wait for the next frame.
    size_t count = invocations_.size();
    for (size_t i = 0; i < count; ++i) {
        Invocation* inv = invocations_[i].get();
        if (inv->cancelled || !(inv->alive && *inv->alive)) {
            inv->cancelled = true;
            continue;
        }
        if (time_ + 1e-9 < inv->due)
            continue;
        Component* owner = inv->owner;
        std::string operation = inv->operation;
        // Rescheduled before the call, so a cancel made inside the operation has the last word.
        // Adding to `due` instead of to the current time keeps the rhythm: due 1.0, rate 0.3 and
        // frames of 0.25 s give runs at 1.0, 1.5, 1.75 and 2.0. A rate of zero runs once.
        if (inv->rate > 0)
            inv->due += inv->rate;
        else
            inv->cancelled = true;
        Guard(*owner, "Invoke", [&] {
            if (!owner->typeInfo() || !owner->typeInfo()->FindOp(operation)) {
                Debug::LogError("Trying to Invoke method: " + owner->TypeName() + "." + operation +
                                " couldn't be called.");
                return;
            }
            if (auto r = CallOperation(*owner, operation, {}); !r)
                throw std::runtime_error(r.error().message);
        });
    }
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const auto& inv) { return inv->cancelled; }),
                       invocations_.end());
}

void Engine::AddFrameTask(std::function<void()> task) { frameTasks_.push_back(std::move(task)); }

void Engine::AddPump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

// ---- Scenes ------------------------------------------------------------------------------------

void Engine::LoadScene(const std::string& name)
{
    if (!project_ || !project_->HasScene(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Only noted here, so the hook that asked can finish in the old scene; `Step` makes the switch
    // near its start. Of several requests before that, the last wins.
    pendingScene_ = name;
    scenePending_ = true;
}

// Needs an open project, which `LoadSceneNow` checks. `roots` is filled only on success.
Result<void> Engine::BuildScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots)
{
    auto data = project_->ReadScene(name);
    if (!data)
        return data.error();
    auto built = BuildObjects(*data, project_->SceneLabel(name), &project_->assets());
    if (!built)
        return built.error();
    roots = std::move(*built);
    return {};
}

void Engine::UnloadScene()
{
    // Handles again, because closing one root may run hooks that destroy another.
    std::vector<Ref<GameObject>> old;
    for (auto& root : roots_)
        if (!root->persistent_)
            old.emplace_back(root.get());
    for (auto& ref : old)
        if (GameObject* o = ref.Get())
            DestroyNow(*o);
}

Result<void> Engine::LoadSceneNow(const std::string& name)
{
    if (!project_ || !project_->HasScene(name))
        return MakeError("scene '" + name + "' is not in the project");
    // The new scene is built whole before anything of the old one goes, so bad data changes nothing.
    std::vector<std::unique_ptr<GameObject>> roots;
    if (auto r = BuildScene(name, roots); !r)
        return r;
    // Unloading comes before adoption, or the new roots would be taken for old ones. The name
    // changes in between: closing hooks still see the old scene, creation hooks the new one.
    UnloadScene();
    activeScene_ = name;
    AdoptAll(std::move(roots));
    return {};
}

// ---- The frame ---------------------------------------------------------------------------------

void Engine::RunStarts()
{
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->isActiveAndEnabled())
            continue;
        c->started_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
}

void Engine::RunHook(void (Component::*hook)(), const char* name)
{
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled())
            continue;
        Guard(*c, name, [&] { (c->*hook)(); });
    }
}

void Engine::RunDestroys()
{
    // Split before any hook runs, so a `Destroy` called from `OnDestroy` lands in the fresh list
    // and is handled at the end of the next frame, not inside this loop.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_)
        (time_ + 1e-9 >= d.due ? due : later).push_back(d);
    destroys_ = std::move(later);
    for (auto& d : due) {
        Object* o = d.object.Get();
        if (!o)
            continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o)) {
            // The owner is fetched first because erasing from its list is what frees the
            // component.
            GameObject& owner = c->gameObject();
            DestroyComponentNow(*c);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                       list.end());
        }
    }
}

// Closes the gaps left by destroyed components, keeping their order: A, empty, B becomes A, B, and
// B's `order_` goes from 2 to 1. It must not run inside a loop over `components_`.
void Engine::Compact()
{
    if (!compactNeeded_)
        return;
    compactNeeded_ = false;
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) {
            components_[i]->order_ = out;
            components_[out++] = components_[i];
        }
    components_.resize(out);
}

Result<void> Engine::Step()
{
    try {
        ++frame_;
        // The clock doesn't advance for the first frame, so the second is the first to see it
        // moved by one frame time.
        if (frame_ > 1)
            time_ += options_.frameTime;
        // 1. input
        input_->BeginFrame();
        // 2. a pending scene load
        if (scenePending_) {
            scenePending_ = false;
            if (auto r = LoadSceneNow(pendingScene_); !r)
                return r;
        }
        app_->UpdateFrame(time_);
        // 3. starts
        RunStarts();
        tracking_->Deliver();
        // 4. fixed steps
        fixedAccumulator_ += options_.frameTime;
        // Fixed steps catch up with the frame and the remainder carries over: with frames of 0.05
        // and steps of 0.02 the first frame runs two and keeps 0.01, the second runs three.
        while (fixedAccumulator_ + 1e-9 >= options_.fixedTime) {
            fixedAccumulator_ -= options_.fixedTime;
            RunHook(&Component::FixedUpdate, "FixedUpdate");
        }
        // 5. pointer and UI events
        ui_->Dispatch();
        // 6. per-frame hooks
        RunHook(&Component::Update, "Update");
        // 7. routines, delayed calls, frame tasks (web requests, tweens)
        for (auto& pump : pumps_)
            RunGuarded("pump", pump);
        RunGuarded("bundle pump", [this] { bundles_->Pump(); });
        ResumeRoutines(false);
        RunInvocations();
        for (auto& task : frameTasks_)
            RunGuarded("frame task", task);
        Audio::Advance(options_.frameTime); // the audio clocks, before the late hooks
        // 8. late hooks
        RunHook(&Component::LateUpdate, "LateUpdate");
        // 9. drawing
        RunHook(&Component::OnGUI, "OnGUI");
        // 10. end of frame
        ResumeRoutines(true);
        // 11. destroys
        RunDestroys();
        Compact();
        // Erased here, outside the routine passes, since those hold indices and pointers into the
        // list.
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }),
                        routines_.end());
    } catch (const DataError& e) {
        return MakeError(e.what());
    }
    return {};
}

Result<void> Engine::RunFrames(int frames)
{
    for (int i = 0; i < frames && !quit_; ++i)
        if (auto r = Step(); !r)
            return r;
    return {};
}

Result<void> Engine::RunFor(double seconds)
{
    // Rounds up to whole frames: 1 s at 0.3 s a frame takes 4. The subtracted margin keeps a
    // quotient a hair above 5 from becoming 6.
    int frames = static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-9));
    return RunFrames(frames);
}

// Tests the condition before each frame, so it may succeed without running any. A failed step or a
// quit ends the run early, and the condition then decides the result; the step's error isn't
// handed on.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        if (!Step() || quit_)
            return done();
    }
    return done();
}

// ---- Time --------------------------------------------------------------------------------------

float Time::deltaTime() { return static_cast<float>(Engine::Current().frameTime()); }
// Narrowed to float, which loses fine steps as the clock grows; `timeAsDouble` keeps them.
float Time::time() { return static_cast<float>(Engine::Current().time()); }
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time()); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().fixedTime()); }
long long Time::frameCount() { return Engine::Current().frameCount(); }
// Reads the same simulated clock as `time()`, not the wall clock, so results don't depend on how
// fast the frames are computed.
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().time()); }

} // namespace engine
