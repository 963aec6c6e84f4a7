// Objects, checked handles, game objects, transforms and the component base.
//
// Every engine object carries a shared "alive" flag. A `Ref<T>` holds a pointer and that flag, so a
// reference to an object that has been destroyed reads as none instead of dangling. Using such a
// reference through `->` throws `NullReferenceError`; the engine's dispatcher catches it, logs it and
// goes on with the next handler ("the handler stops, the frame goes on").
//
// Parents own their children; the engine owns the roots of the scene. Destroying is deferred to the
// end of the frame. Components run their hooks in creation order, phase by phase (see runtime.hpp).
#pragma once

#include "platform/core/change.hpp"
#include "platform/core/math.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Collider2D;
class Component;
class GameObject;
class Lifecycle;
class Routine;
class RoutineHandle;
struct TypeInfo;

class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(std::string_view what);
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<bool>& aliveFlag() const { return alive_; }
    uint64_t instanceId() const { return id_; }
    // A short label for diagnostics: the object's name or the component's type and object.
    virtual std::string DebugName() const { return "Object"; }

private:
    std::shared_ptr<bool> alive_;
    uint64_t id_;
};

[[noreturn]] void ThrowNullReference(std::string_view typeName);

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), alive_(object ? object->aliveFlag() : nullptr) {}
    template <typename U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    // The object, or none when it was never set or has been destroyed.
    T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const
    {
        T* object = Get();
        if (!object)
            ThrowNullReference(TypeLabel());
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static const char* TypeLabel();

    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

enum class Space { Self, World };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }
    std::string DebugName() const override;

    // The pose in the parent's space. Each change takes a change number (change.hpp), so that
    // the physics world revisits only the colliders under a transform that changed.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position)
    {
        localPosition_ = position;
        Changed();
    }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation)
    {
        localRotation_ = rotation;
        Changed();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale)
    {
        localScale_ = scale;
        Changed();
    }
    // The change number of the last change of this transform's local pose, parent or screen
    // placement; a world pose depends on those of the transform and every one above it.
    uint64_t changedAt() const { return changedAt_; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    // In world space the turn applies after the current rotation; about own axes, before it.
    // Inline, as objects turn every frame.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self) { Turn(Quat::Euler(eulerDegrees), space); }
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self) { Turn(Quat::AngleAxis(degrees, axis), space); }
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 offset, Space space = Space::Self);
    void LookAt(Vec3 worldPoint, Vec3 worldUp = {0, 1, 0});

    Transform* parent() const;
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by name, or by a path of names separated by "/"; inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Rectangle data of UI objects. Overlay UI works in screen pixels.
    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    // The pivot's position relative to the anchor reference point in the parent's rectangle.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The rectangle in local space (origin at the pivot).
    Rect rect() const;

    // The root of a screen-space canvas stands in screen pixels: its world pose is its local one,
    // whatever objects it lies under (the canvas sets it, ui.hpp).
    bool placedOnScreen() const { return placedOnScreen_; }
    void SetPlacedOnScreen(bool placed)
    {
        if (placed != placedOnScreen_)
            Changed();
        placedOnScreen_ = placed;
    }
    // Whether this transform or one above it is placed on the screen.
    bool OnScreen() const;

private:
    // The parent as far as the world pose goes: none for a transform placed on the screen.
    const Transform* PoseParent() const { return placedOnScreen_ ? nullptr : parent(); }
    // In world space the turn applies after the current rotation; about own axes, before it.
    void Turn(Quat turn, Space space)
    {
        if (space == Space::Self)
            SetLocalRotation(localRotation_ * turn);
        else
            SetRotation(turn * rotation());
    }
    Vec2 AnchorReference() const;
    void Changed() { changedAt_ = ChangeCount::Next(); }

    GameObject* gameObject_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    uint64_t changedAt_ = 0;
    bool placedOnScreen_ = false;
};

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    // A change takes a change number: the physics world filters ray casts by the layer.
    Marked<int> layer = 0;

    std::string DebugName() const override { return name; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Names from the root down, joined with "/".
    std::string Path() const;
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Searches active objects of the running engine; a name with "/" is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    // Engine internals.
    // Appends a child to an object that is not yet in the world (building a tree from data).
    void AppendChildDetached(std::unique_ptr<GameObject> child);
    bool inWorld() const { return inWorld_; }
    bool destroyPending() const { return destroyPending_; }
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    friend class Component;

    void RefreshActive(bool parentActive);
    void CollectPreOrder(std::vector<GameObject*>& out);

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const
    {
        if (!gameObject_)
            ThrowNotOnAnObject();
        return *gameObject_;
    }
    Transform& transform() const { return gameObject().transform(); }
    std::string DebugName() const override;
    const std::string& TypeName() const;
    const TypeInfo* typeInfo() const { return type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the scene, and not being destroyed.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool destroyPending() const { return destroyPending_; }

    // Life-cycle hooks; the defaults do nothing. The frame hooks' defaults also tell the dispatcher
    // that this type leaves them alone, so that it stops visiting the type in that phase.
    // NOTE: an override therefore never calls `Component::Update()` (or the other three) itself.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { idleHook_ = this; }
    virtual void Update() { idleHook_ = this; }
    virtual void LateUpdate() { idleHook_ = this; }
    virtual void OnGUI() { idleHook_ = this; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer hooks for the collider on this object.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // Trigger hooks: this object's collider and `other` began to overlap, still overlap, or stopped
    // overlapping in this fixed step (physics.hpp says when each is reported).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    // The same for this object's 2D box and `other` (physics2d.hpp).
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }

    // Runs the routine up to its first wait; the engine resumes it once per frame after that.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls the public operation `operation` by name after `delay` seconds (and then every `rate`).
    void Invoke(const std::string& operation, float delay);
    void InvokeRepeating(const std::string& operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    template <typename T>
    T* GetComponent() const
    {
        return gameObject().GetComponent<T>();
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class Lifecycle;
    friend class Registry;

    // The phase lists of the life cycle (starts and the four frame hooks); see lifecycle.hpp.
    static constexpr int kPhaseLists = 5;
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // The last component whose default frame hook ran.
    static inline const Component* idleHook_ = nullptr;

    void RefreshActiveAndEnabled();
    [[noreturn]] static void ThrowNotOnAnObject();

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t slots_[kPhaseLists] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    bool activeAndEnabled_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyPending_ = false;
};

// A type label for handle errors; the registry's name when the type is registered.
const char* TypeLabelOf(const std::type_info& type);

template <typename T>
const char* Ref<T>::TypeLabel()
{
    return TypeLabelOf(typeid(T));
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args)
{
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const
{
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_)
            return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_)
            out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (const auto& child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_)
        return out;
    for (T* own : GetComponents<T>())
        out.push_back(own);
    for (const auto& child : children_)
        for (T* found : child->GetComponentsInChildren<T>(includeInactive))
            out.push_back(found);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* found = o->GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace engine
