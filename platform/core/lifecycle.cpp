/*
 * Keeps the scene's object trees, moves them into and out of the world and calls their components'
 * hooks. A tree enters through AdoptAll, which registers its components in the phase lists,
 * settles the active flags and then runs Awake and OnEnable; RunStarts must have started a
 * component before a frame pass visits it. Destroy only queues work, which RunDestroys carries
 * out. Each listed component stores its index per list in slots_, so a list entry and its slot
 * must change together. Hooks can alter the scene while a loop runs, so loops go by index or
 * through handles.
 */
#include "platform/core/lifecycle.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <typeinfo>

namespace engine {

Lifecycle::~Lifecycle() { Clear(); }

void Lifecycle::Clear()
{
    // The phase lists hold raw pointers into the trees, so they are emptied before the trees are
    // freed.
    for (auto& list : lists_)
        list.clear();
    destroys_.clear();
    roots_.clear();
    templates_.clear();
}

// ---- Phase lists -------------------------------------------------------------------------------

void Lifecycle::Enter(int list, Component& component)
{
    // The slot is the index the component is about to take, which lets Leave find the entry
    // without a search.
    component.slots_[list] = static_cast<uint32_t>(lists_[list].size());
    lists_[list].push_back(&component);
}

void Lifecycle::Leave(int list, Component& component)
{
    uint32_t& slot = component.slots_[list];
    // A component that is not in the list has no slot, so callers may leave every list without
    // checking membership.
    if (slot == Component::kNoSlot)
        return;
    // The entry is nulled rather than erased because a pass may be walking this list, and erasing
    // would shift the indices still to be visited.
    lists_[list][slot] = nullptr;
    slot = Component::kNoSlot;
    gaps_[list] = true;
}

void Lifecycle::Compact()
{
    // Must not run during a pass, since entries change index. Order is kept: [A, null, B] becomes
    // [A, B], and B's slot goes from 2 to 1.
    for (int list = 0; list < Component::kPhaseLists; ++list) {
        if (!gaps_[list])
            continue;
        gaps_[list] = false;
        auto& items = lists_[list];
        size_t out = 0;
        for (Component* c : items)
            if (c) {
                c->slots_[list] = static_cast<uint32_t>(out);
                items[out++] = c;
            }
        items.resize(out);
    }
}

void Lifecycle::Register(Component& component)
{
    if (!component.started_)
        Enter(kStarts, component);
    // The mask has one bit per FrameHook value. With mask 0b0010 the type is known idle for Update
    // (value 1), so it enters the other three hook lists but not list 2.
    auto known = idleHooks_.find(std::type_index(typeid(component)));
    uint8_t idle = known == idleHooks_.end() ? 0 : known->second;
    for (int hook = 0; hook < kFrameHooks; ++hook)
        if (!(idle & (1u << hook)))
            Enter(1 + hook, component);
}

void Lifecycle::RunStarts()
{
    auto& list = lists_[kStarts];
    // The count is taken first, so components registered by a Start hook wait for the next pass.
    // Indexing also stays valid if the list's storage grows meanwhile.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // An inactive or disabled component keeps its entry and is started by the first pass that
        // finds it active and enabled.
        if (!c || !c->activeAndEnabled_)
            continue;
        // Marked and removed before the call, so a Start that fails is not tried again.
        c->started_ = true;
        Leave(kStarts, *c);
        Guarded({.component = c, .hook = "Start"}, [c] { c->Start(); });
    }
}

namespace {

// Ties each hook value to the name used in error reports and to the member to call, so RunList
// needs no branch per component.
template <FrameHook hook>
struct FrameHookCall;
template <>
struct FrameHookCall<FrameHook::FixedUpdate> {
    static constexpr const char* name = "FixedUpdate";
    static void Call(Component& c) { c.FixedUpdate(); }
};
template <>
struct FrameHookCall<FrameHook::Update> {
    static constexpr const char* name = "Update";
    static void Call(Component& c) { c.Update(); }
};
template <>
struct FrameHookCall<FrameHook::LateUpdate> {
    static constexpr const char* name = "LateUpdate";
    static void Call(Component& c) { c.LateUpdate(); }
};
template <>
struct FrameHookCall<FrameHook::OnGUI> {
    static constexpr const char* name = "OnGUI";
    static void Call(Component& c) { c.OnGUI(); }
};

} // namespace

template <FrameHook hook>
void Lifecycle::RunList()
{
    // List 0 is the start list, so a hook's list is its enum value plus one: LateUpdate (2) uses
    // list 3.
    constexpr int index = 1 + static_cast<int>(hook);
    auto& list = lists_[index];
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A component enabled in mid-frame before its Start has run is skipped here until a later
        // RunStarts has handled it.
        if (!c || !c->started_ || !c->activeAndEnabled_)
            continue;
        // Reset before each call, so a mark left by an earlier component cannot be taken for this
        // one's.
        Component::idleHook_ = nullptr;
        Guarded({.component = c, .hook = FrameHookCall<hook>::name}, [c] { FrameHookCall<hook>::Call(*c); });
        if (Component::idleHook_ == c) {
            // The type leaves this hook alone: neither this component nor later ones of its type
            // are visited in this phase again.
            idleHooks_[std::type_index(typeid(*c))] |= static_cast<uint8_t>(1u << static_cast<int>(hook));
            Leave(index, *c);
        }
    }
}

void Lifecycle::Run(FrameHook hook)
{
    switch (hook) {
    case FrameHook::FixedUpdate:
        return RunList<FrameHook::FixedUpdate>();
    case FrameHook::Update:
        return RunList<FrameHook::Update>();
    case FrameHook::LateUpdate:
        return RunList<FrameHook::LateUpdate>();
    case FrameHook::OnGUI:
        return RunList<FrameHook::OnGUI>();
    }
}

// ---- Activation --------------------------------------------------------------------------------

void Lifecycle::Awaken(Component& c)
{
    // Set before the hook, so an activation nested inside Awake does not run Awake a second time.
    c.awoken_ = true;
    Guarded({.component = &c, .hook = "Awake"}, [&] { c.Awake(); });
}

void Lifecycle::Enable(Component& c)
{
    c.enableCalled_ = true;
    Guarded({.component = &c, .hook = "OnEnable"}, [&] { c.OnEnable(); });
}

void Lifecycle::Disable(Component& c)
{
    // Cleared before the hook for the same reason: a nested deactivation finds OnDisable already
    // accounted for.
    c.enableCalled_ = false;
    Guarded({.component = &c, .hook = "OnDisable"}, [&] { c.OnDisable(); });
}

void Lifecycle::OnActivated(GameObject& object)
{
    // Hooks may add or remove components, so the loop walks a snapshot of handles. A component
    // added meanwhile is not in it.
    std::vector<Ref<Component>> list;
    for (auto& c : object.components_)
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->destroyPending_ || !object.activeInHierarchy_)
            continue;
        if (!c->awoken_)
            Awaken(*c);
        // Awake may have destroyed or disabled the component, switched the object off, or already
        // caused OnEnable, so everything is tested again. A disabled component on an active object
        // thus gets Awake but no OnEnable.
        if (ref.Get() && c->enabled_ && !c->enableCalled_ && object.activeInHierarchy_)
            Enable(*c);
    }
}

void Lifecycle::OnDeactivated(GameObject& object)
{
    std::vector<Ref<Component>> list;
    for (auto& c : object.components_)
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // OnDisable runs only for a component whose OnEnable was called, which keeps the two
        // paired.
        if (c->enableCalled_)
            Disable(*c);
        // Routines stop even for a component that was already disabled. Delayed calls are left
        // alone here; only destroying the component cancels them.
        if (ref.Get())
            scheduler_.StopAllOf(*c);
    }
}

void Lifecycle::EnabledChanged(Component& c)
{
    // On an inactive object nothing runs now; OnActivated reads enabled_ when the object becomes
    // active.
    if (!c.gameObject_->activeInHierarchy_ || c.destroyPending_)
        return;
    // Comparing with enableCalled_ makes setting the same value twice harmless.
    if (c.enabled_ && !c.enableCalled_) {
        if (!c.awoken_)
            Awaken(c);
        Enable(c);
    } else if (!c.enabled_ && c.enableCalled_) {
        Disable(c);
    }
}

// ---- Adoption ----------------------------------------------------------------------------------

static void CollectTree(GameObject& o, std::vector<GameObject*>& order)
{
    // Parents come before their children; AdoptAll relies on this order when it settles the active
    // flags.
    order.push_back(&o);
    for (auto& child : o.children())
        CollectTree(*child, order);
}

void Lifecycle::AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent)
{
    // Every object of the batch is in the world before the first hook runs, so a creation hook
    // finds objects that come later in the scene.
    std::vector<GameObject*> order;
    for (auto& object : objects)
        CollectTree(*object, order);
    // Registering in tree order, ahead of any hook, gives the phase lists the same order as the
    // batch.
    for (GameObject* o : order) {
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
    for (GameObject* o : order) {
        // The parent's flag is already final because it comes earlier in the order. A child with
        // activeSelf_ true under an inactive parent therefore ends up inactive.
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        for (auto& c : o->components_)
            c->RefreshActiveAndEnabled();
    }
    // An earlier hook may have destroyed or deactivated an object further on, so each is looked up
    // and tested just before its turn.
    for (auto& ref : refs)
        if (GameObject* o = ref.Get(); o && o->activeInHierarchy_)
            OnActivated(*o);
}

std::unique_ptr<GameObject> Lifecycle::DetachRoot(GameObject& object)
{
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    // Null means the object is not a root. Otherwise the caller now owns the tree, and dropping
    // the result frees it.
    if (it == roots_.end())
        return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Lifecycle::AttachRoot(std::unique_ptr<GameObject> object)
{
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// ---- Destroying --------------------------------------------------------------------------------

GameObject* Lifecycle::KeepTemplate(std::unique_ptr<GameObject> tree)
{
    // The tree is not registered, so no phase visits it. The returned pointer outlives growth of
    // the vector, which moves only the owning pointers.
    templates_.push_back(std::move(tree));
    return templates_.back().get();
}

void Lifecycle::ReleaseTemplate(GameObject& tree)
{
    std::erase_if(templates_, [&](const auto& kept) { return kept.get() == &tree; });
}

bool Lifecycle::InTemplate(const Object& object) const
{
    // Components and transforms are traced to their game object, since only whole trees are kept
    // as templates.
    const GameObject* o = dynamic_cast<const GameObject*>(&object);
    if (auto* component = dynamic_cast<const Component*>(&object))
        o = &component->gameObject();
    else if (auto* transform = dynamic_cast<const Transform*>(&object))
        o = &transform->gameObject();
    if (!o || templates_.empty())
        return false;
    // Templates are recorded by their top object, so a nested object is recognised by climbing to
    // its top.
    while (o->parent())
        o = o->parent();
    return std::any_of(templates_.begin(), templates_.end(), [&](const auto& kept) { return kept.get() == o; });
}

void Lifecycle::Destroy(Object* object, double due)
{
    if (!object)
        return;
    if (InTemplate(*object)) {
        Debug::LogWarning("Destroy: " + object->DebugName() + " belongs to a template kept for copies; it stays");
        return;
    }
    // Held by handle, so queuing an object twice is harmless: the second entry finds it gone.
    destroys_.push_back({Ref<Object>(object), due});
}

void Lifecycle::DestroyComponentNow(Component& c)
{
    if (c.destroyPending_)
        return;
    Ref<Component> ref(&c);
    if (c.enableCalled_)
        Disable(c);
    if (!ref.Get())
        return;
    // A component that never had Awake, such as one on an object that was never active, gets no
    // OnDestroy either.
    if (c.awoken_)
        Guarded({.component = &c, .hook = "OnDestroy"}, [&] { c.OnDestroy(); });
    if (!ref.Get())
        return;
    c.destroyPending_ = true;
    c.RefreshActiveAndEnabled();
    // The lists keep raw pointers, so the entries must be cleared before the owner frees the
    // component.
    for (int list = 0; list < Component::kPhaseLists; ++list)
        Leave(list, c);
    scheduler_.StopAllOf(c);
    scheduler_.CancelInvoke(c, nullptr);
}

void Lifecycle::DestroyNow(GameObject& object)
{
    if (object.destroyPending_)
        return;
    std::vector<GameObject*> order;
    object.CollectPreOrder(order);
    // The whole tree is marked before any hook, so a nested DestroyNow on one of its objects
    // returns at once.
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
    std::unique_ptr<GameObject> owned;
    // The parent is read after the hooks, so an object they moved is removed from its present
    // parent.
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

void Lifecycle::DestroyAllButSurvivors()
{
    // Collected first because DestroyNow erases from roots_. Only the root's own persistent_ flag
    // counts, and it decides for the whole tree.
    std::vector<Ref<GameObject>> old;
    for (auto& root : roots_)
        if (!root->persistent_)
            old.emplace_back(root.get());
    for (auto& ref : old)
        if (GameObject* o = ref.Get())
            DestroyNow(*o);
    // Templates ran no hook, so they go without one, after the content that named them.
    templates_.clear();
}

void Lifecycle::RunDestroys(double time)
{
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The tolerance absorbs rounding in summed frame times: at time 0.9999999999 an entry due at
    // 1.0 goes now, not a frame later.
    for (auto& d : destroys_)
        (time + 1e-9 >= d.due ? due : later).push_back(d);
    // Stored before any hook runs, so destroys requested by those hooks join the new queue and
    // wait for the next call.
    destroys_ = std::move(later);
    for (auto& d : due) {
        Object* o = d.object.Get();
        if (!o)
            continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o)) {
            GameObject& owner = c->gameObject();
            // Hooks and list removal come first; erasing the owner's entry below then frees the
            // component.
            DestroyComponentNow(*c);
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }),
                       list.end());
        }
    }
}

} // namespace engine
