/*
 * Turns points between world space, the viewport (0 to 1 across the camera's rectangle) and screen
 * pixels, and builds rays for picking. Going out, a world point passes through the view matrix,
 * the projection and then `pixelRect`; coming back, `ViewPoint` rebuilds the view-space point from
 * the field of view or orthographic size instead of inverting the projection. The z of viewport
 * and screen points is the distance along the view axis, which is what lets a point make the round
 * trip. A list of the existing cameras, kept by constructor and destructor, serves `main` and
 * `allCameras`.
 */
#include "platform/render/camera.hpp"

#include "platform/render/layers.hpp"
#include "platform/render/screen.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t)
{
    t.Field(VANTREL_MEMBER(Camera, depth))
        .Field(VANTREL_MEMBER(Camera, cullingMask))
        .Field(VANTREL_MEMBER(Camera, clearFlags))
        .Field(VANTREL_MEMBER(Camera, backgroundColor))
        .Field(VANTREL_MEMBER(Camera, orthographic))
        .Field(VANTREL_MEMBER(Camera, orthographicSize))
        .Field(VANTREL_MEMBER(Camera, fieldOfView))
        .Field(VANTREL_MEMBER(Camera, nearClipPlane))
        .Field(VANTREL_MEMBER(Camera, farClipPlane))
        .Field(VANTREL_MEMBER(Camera, rect))
        .Field(VANTREL_MEMBER(Camera, targetTexture))
        // The target texture's width and height in pixels ((0, 0) without one); asking draws nothing.
        .Property("targetTextureSize",
                  [](const Camera& self) {
                      const auto& target = self.targetTexture;
                      return target ? Vec2{static_cast<float>(target->targetWidth()),
                                           static_cast<float>(target->targetHeight())}
                                    : Vec2{};
                  });
}

// Holds disabled cameras too, in creation order, without owning them; the queries filter by
// `isActiveAndEnabled`.
std::vector<Camera*>& Camera::Created()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera::Camera() { Created().push_back(this); }

Camera::~Camera()
{
    auto& cameras = Created();
    // Erasing in place keeps the others in creation order, which `main` and ties in `allCameras`
    // rest on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// The oldest active camera with the tag wins, whatever its depth; null when there is none.
Camera* Camera::main()
{
    for (Camera* camera : Created())
        if (camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out;
    for (Camera* camera : Created())
        if (camera->isActiveAndEnabled())
            out.push_back(camera);
    // Stable, so equal depths stay in creation order: A, B, C with depths 1, 0, 1 come out as B,
    // A, C.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

bool Camera::Sees(int layer) const { return LayerMask::Contains(cullingMask, layer); }

Rect Camera::pixelRect() const
{
    ScreenSize screen = targetTexture ? ScreenSize{targetTexture->targetWidth(), targetTexture->targetHeight()} : Screen::size();
    // The edges are clamped, not the size: x = -0.25 with width 1 on 800 pixels gives 0 to 600. A
    // negative width ends as 0.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    // An empty rectangle counts as square, which avoids a division by zero.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

static Quat Normalized(Quat q)
{
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0)
        return Quat::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Undoes the position first, then the turn. The object's scale is left out here and in
// `cameraToWorldMatrix`, so view distances stay in world units.
Mat4 Camera::worldToCameraMatrix() const
{
    Quat q = Normalized(transform().rotation());
    return Mat4::Rotate(q.Inverse()) * Mat4::Translate(-transform().position());
}

Mat4 Camera::cameraToWorldMatrix() const
{
    return Mat4::TRS(transform().position(), Normalized(transform().rotation()), Vec3::One());
}

Mat4 Camera::projectionMatrix() const
{
    float a = aspect();
    // `orthographicSize` is half the height: 5 at aspect 1.6 shows 16 by 10 units.
    if (orthographic)
        return Mat4::Orthographic(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                                  nearClipPlane, farClipPlane);
    return Mat4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vec4 clip = projectionMatrix() * Vec4{view.x, view.y, view.z, 1};
    // A point in the camera's own plane has no projection; keep the numbers finite.
    float w = std::fabs(clip.w) < 1e-20f ? 1e-20f : clip.w;
    // A point behind the camera still gets an x and y; its negative z tells it apart.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const
{
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const
{
    Rect r = pixelRect();
    // An empty rectangle divides by 1, so the result stays finite.
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewPoint(Vec2 viewport, float distance) const
{
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    float a = aspect();
    if (orthographic)
        return {nx * orthographicSize * a, ny * orthographicSize, distance};
    // The field of view is vertical: 60 degrees at distance 10 gives a half height of about 5.77,
    // so viewport y 0.75 lands at about 2.89.
    float halfHeight = std::tan(fieldOfView * kDeg2Rad * 0.5f) * distance;
    return {nx * halfHeight * a, ny * halfHeight, distance};
}

// In perspective, z = 0 gives the camera's own position for every x and y.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const
{
    return cameraToWorldMatrix().MultiplyPoint3x4(ViewPoint({viewport.x, viewport.y}, viewport.z));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 viewport) const
{
    Mat4 toWorld = cameraToWorldMatrix();
    Vec3 nearPoint = ViewPoint({viewport.x, viewport.y}, nearClipPlane);
    // Orthographic rays are parallel; a perspective ray runs from the camera through the point at
    // distance 1. With z at 1 the length is never zero when normalized below.
    Vec3 direction = orthographic ? Vec3{0, 0, 1} : ViewPoint({viewport.x, viewport.y}, 1);
    direction = toWorld.MultiplyVector(direction);
    return {toWorld.MultiplyPoint3x4(nearPoint), direction / direction.Magnitude()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

VANTREL_COMPONENT(Camera)

} // namespace engine
