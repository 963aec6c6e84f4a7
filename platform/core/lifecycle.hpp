// The life cycle: the objects in the scene and the hooks of their components.
//
// The engine owns the roots of the scene through this class; adopting a tree puts it in the world and
// runs its creation and enable hooks, deactivating ends its routines, and destroying (deferred to the
// end of the frame, or immediate when a scene unloads) runs the disable and destroy hooks first.
//
// Each frame phase with a hook has its own list of the components that take part in it, in creation
// order: the start list holds the components not started yet, and each frame-hook list the components
// whose type overrides that hook. A type's first visit with the default (empty) hook takes the
// component out of that list, and later components of that type never enter it, so a phase costs
// only what its hooks do. A pass runs the components listed at its start; a destroyed component's
// entry is cleared at once and the lists close their gaps at the end of the frame.
#pragma once

#include "platform/core/object.hpp"

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler;

enum class FrameHook : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };

class Lifecycle {
public:
    explicit Lifecycle(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Puts built trees in the world under `parent` (or as roots): every object of the batch is in the
    // world before the first creation hook runs, then hooks run in tree order.
    void AdoptAll(std::vector<std::unique_ptr<GameObject>> objects, Transform* parent);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);
    void AttachRoot(std::unique_ptr<GameObject> object);

    // Templates: trees kept out of the world for copies to be made from (the object templates of a
    // content bundle). They are never shown and run no hook; destroying one, or anything in one, is
    // refused with a warning, so clearing what was copied from a template never takes the template
    // with it. They are dropped when the scene changes, with the content that names them, or when
    // their keeper releases them.
    GameObject* KeepTemplate(std::unique_ptr<GameObject> tree);
    void ReleaseTemplate(GameObject& tree);
    // Whether the object lies in a kept template.
    bool InTemplate(const Object& object) const;

    // Destroys at the end of the first frame whose time reaches `due`.
    void Destroy(Object* object, double due);
    // Destroys every root not marked to survive a scene change, with its hooks, at once.
    void DestroyAllButSurvivors();

    // Called by objects and components.
    void Register(Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void EnabledChanged(Component& component);

    // The frame's phases.
    void RunStarts();
    void Run(FrameHook hook);
    void RunDestroys(double time);
    // Closes the gaps of the phase lists; once per frame, after its last phase.
    void Compact();
    // Drops every object without running a hook (the engine is going).
    void Clear();

private:
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    static constexpr int kStarts = 0;
    static constexpr int kFrameHooks = 4;

    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    template <FrameHook hook>
    void RunList();
    void Enter(int list, Component& component);
    void Leave(int list, Component& component);

    Scheduler& scheduler_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> lists_[Component::kPhaseLists];
    bool gaps_[Component::kPhaseLists] = {};
    // Frame hooks found idle per type, one bit per hook.
    std::unordered_map<std::type_index, uint8_t> idleHooks_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

} // namespace engine
