// Cameras: what part of the world each one shows and how screen points map to the world.
//
// A camera looks along its transform's forward axis (+z), with y up, in the same left-handed space
// as the world; its scale does not change its view. It draws into `rect`, a part of the screen in
// 0..1 viewport units, and sees the layers in its culling mask. Screen points are pixels from the
// bottom-left corner of the screen, with z the distance in front of the camera along its forward
// axis; viewport points are the same in 0..1 units of the camera's rectangle.
//
// Cameras draw from the lowest depth up and the pointer tries colliders through them from the
// highest depth down: `allCameras()` lists them lowest first, and the pointer walks it backwards.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/render_texture.hpp"

#include <memory>

#include <vector>

namespace engine {

// A rectangle in data: [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static Result<void> Read(const Json& v, Rect& out, ReadContext& ctx) { return ReadFloats(v, &out.x, 4, ctx); }
    static Json Write(const Rect& v, WriteContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& t);

    Camera();
    ~Camera() override;

    // Cameras of lower depth draw first; pointer events try the highest first.
    float depth = 0;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
    bool orthographic = false;
    // Half the height of the view in world units, for an orthographic camera.
    float orthographicSize = 5;
    // The vertical angle of view in degrees, for a perspective camera.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};
    // A camera with a target texture draws into it instead of the screen; its rectangle, aspect and
    // screen points are then in the texture's pixels.
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera" on an active object, in creation order.
    static Camera* main();
    // The enabled cameras on active objects, by depth (ties in creation order).
    static std::vector<Camera*> allCameras();

    bool Sees(int layer) const;
    bool Sees(const GameObject& object) const { return Sees(object.layer); }

    // The camera's rectangle on the screen (or its target texture) in pixels, and its width over height.
    Rect pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // A ray from the near plane through the screen point (z is ignored).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

private:
    static std::vector<Camera*>& Created();
    // The camera-space point under a viewport point, `distance` in front of the camera.
    Vec3 ViewPoint(Vec2 viewport, float distance) const;
};

} // namespace engine
