// Pointer events on colliders, run in the pointer phase of the frame before the UI events.
//
// When the pointer (the mouse, which finger 0 drives) goes down, the colliders on screen-space
// content (under a canvas placed on the screen, ui.hpp) are tried first, along a ray straight into
// the screen at the pointer's pixel, since that content is drawn over the cameras' picture and its
// world coordinates are pixels; then the enabled cameras are tried from
// the highest depth down (among equal depths the later one, which draws on top, first); each casts a
// ray through the pointer, if the pointer lies inside its screen rectangle, up to its far plane and
// into its own culling mask less layer 2. The first collider hit is pressed: every component of its
// object hears `OnMouseDown`, disabled ones too. While the pointer stays down they hear `OnMouseDrag`
// once a frame, from the frame after the press. On release they hear `OnMouseUpAsButton` when the
// pointer is still over the same collider, then `OnMouseUp`. A press and a release in the same frame
// make the whole sequence in that frame. Each call is guarded like every dispatch. A camera's ray
// passes through colliders on screen-space content: they are reached where they are drawn only.
#pragma once

#include "platform/core/object.hpp"
#include "platform/physics/physics.hpp"

#include <optional>

namespace engine {

class Input;
class PhysicsWorld;

class MouseEvents {
public:
    explicit MouseEvents(PhysicsWorld& world) : world_(world) {}

    // The collider under a screen point, through the cameras as a press would find it.
    std::optional<RaycastHit> HitUnder(Vec2 screenPoint);
    // The pointer phase: presses, drags and releases of this frame's input.
    void Process(const Input& input);

    Collider* pressed() const { return pressed_.Get(); }

private:
    enum class Hook { Down, Drag, Up, UpAsButton };
    void Send(Hook hook);
    void Release(Vec2 point);

    PhysicsWorld& world_;
    Ref<Collider> pressed_;
    Ref<GameObject> pressedObject_;
};

} // namespace engine
