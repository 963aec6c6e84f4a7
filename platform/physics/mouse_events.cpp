#include "platform/physics/mouse_events.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/render/camera.hpp"

namespace engine {

namespace {

// How far in front of and behind the screen the ray through screen-space content reaches.
constexpr float kScreenDepth = 100000;

bool OnScreen(const RaycastHit& hit) { return hit.transform().OnScreen(); }

} // namespace

std::optional<RaycastHit> MouseEvents::HitUnder(Vec2 point)
{
    // Screen-space content is drawn over every camera's picture and its world coordinates are screen
    // pixels, so its colliders are tried first, along a ray straight into the screen at the point.
    Ray into{{point.x, point.y, -kScreenDepth}, {0, 0, 1}};
    for (const RaycastHit& hit : world_.RaycastAll(into, 2 * kScreenDepth, Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::UseGlobal))
        if (OnScreen(hit))
            return hit;
    // The cameras see the world's colliders; those on screen-space content are reached above only,
    // where they are drawn.
    auto cameras = Camera::allCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera& camera = **it;
        Rect r = camera.pixelRect();
        if (point.x < r.x || point.x > r.x + r.width || point.y < r.y || point.y > r.y + r.height)
            continue;
        Ray ray = camera.ScreenPointToRay({point.x, point.y, 0});
        float reach = camera.farClipPlane - camera.nearClipPlane;
        int mask = camera.cullingMask & Physics::DefaultRaycastLayers;
        auto hit = world_.Raycast(ray, reach, mask, QueryTriggerInteraction::UseGlobal);
        if (hit && OnScreen(*hit)) {
            hit.reset();
            for (const RaycastHit& each : world_.RaycastAll(ray, reach, mask, QueryTriggerInteraction::UseGlobal))
                if (!OnScreen(each)) {
                    hit = each;
                    break;
                }
        }
        if (hit)
            return hit;
    }
    return std::nullopt;
}

void MouseEvents::Send(Hook hook)
{
    GameObject* object = pressedObject_.Get();
    if (!object || !object->activeInHierarchy())
        return;
    // A hook may add or destroy components: call the ones there now that are still alive.
    std::vector<Ref<Component>> components;
    for (const auto& c : object->components())
        components.emplace_back(c.get());
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->destroyPending())
            continue;
        switch (hook) {
        case Hook::Down:
            Guarded({.component = c, .hook = "OnMouseDown"}, [c] { c->OnMouseDown(); });
            break;
        case Hook::Drag:
            Guarded({.component = c, .hook = "OnMouseDrag"}, [c] { c->OnMouseDrag(); });
            break;
        case Hook::Up:
            Guarded({.component = c, .hook = "OnMouseUp"}, [c] { c->OnMouseUp(); });
            break;
        case Hook::UpAsButton:
            Guarded({.component = c, .hook = "OnMouseUpAsButton"}, [c] { c->OnMouseUpAsButton(); });
            break;
        }
    }
}

void MouseEvents::Release(Vec2 point)
{
    if (!pressedObject_)
        return;
    auto hit = HitUnder(point);
    if (hit && pressed_ && hit->collider == pressed_.Get())
        Send(Hook::UpAsButton);
    Send(Hook::Up);
    pressed_ = nullptr;
    pressedObject_ = nullptr;
}

void MouseEvents::Process(const Input& input)
{
    bool down = input.mouseDown[0], up = input.mouseUp[0], held = input.mouseHeld[0];
    // Down and up in one frame with the button held at its end: the old press ended first.
    bool releaseFirst = down && up && held;
    if (releaseFirst)
        Release(input.mouse);
    if (down) {
        pressed_ = nullptr;
        pressedObject_ = nullptr;
        if (auto hit = HitUnder(input.mouse)) {
            pressed_ = hit->collider;
            pressedObject_ = &hit->gameObject();
            Send(Hook::Down);
        }
    } else if (held && pressedObject_) {
        Send(Hook::Drag);
    }
    if (up && !releaseFirst)
        Release(input.mouse);
}

} // namespace engine
