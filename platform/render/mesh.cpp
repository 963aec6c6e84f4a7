#include "platform/render/mesh.hpp"

#include <cmath>
#include <map>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

void AddQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d)
{
    auto first = static_cast<unsigned>(mesh.vertices.size());
    mesh.vertices.push_back({a, {0, 0}});
    mesh.vertices.push_back({b, {1, 0}});
    mesh.vertices.push_back({c, {1, 1}});
    mesh.vertices.push_back({d, {0, 1}});
    mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

Mesh Cube()
{
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}); // front (-z)
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});     // back
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}); // left
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});     // right
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});     // top
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}); // bottom
    return m;
}

Mesh Quad()
{
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    return m;
}

Mesh Plane()
{
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    return m;
}

Mesh Sphere()
{
    Mesh m;
    const int rings = 16, segments = 24;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings, theta = v * kPi;
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments, phi = u * 2 * kPi;
            Vec3 p{std::sin(theta) * std::cos(phi) * 0.5f, -std::cos(theta) * 0.5f, std::sin(theta) * std::sin(phi) * 0.5f};
            m.vertices.push_back({p, {u, v}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<unsigned>(r * (segments + 1) + s), b = a + segments + 1;
            m.triangles.insert(m.triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

Mesh Cylinder()
{
    Mesh m;
    const int segments = 24;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        Vec3 p0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, p1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
        AddQuad(m, p0 + Vec3{0, -1, 0}, p1 + Vec3{0, -1, 0}, p1 + Vec3{0, 1, 0}, p0 + Vec3{0, 1, 0});
        for (float y : {-1.0f, 1.0f}) {
            auto first = static_cast<unsigned>(m.vertices.size());
            m.vertices.push_back({{0, y, 0}, {0.5f, 0.5f}});
            m.vertices.push_back({p0 + Vec3{0, y, 0}, {0.5f + p0.x, 0.5f + p0.z}});
            m.vertices.push_back({p1 + Vec3{0, y, 0}, {0.5f + p1.x, 0.5f + p1.z}});
            m.triangles.insert(m.triangles.end(), {first, first + 1, first + 2});
        }
    }
    return m;
}

} // namespace

const Mesh* PrimitiveMesh(std::string_view name)
{
    static const std::map<std::string, Mesh, std::less<>> meshes{
        {"Cube", Cube()}, {"Sphere", Sphere()}, {"Plane", Plane()}, {"Quad", Quad()}, {"Cylinder", Cylinder()},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : &it->second;
}

Result<void> FieldCodec<PrimitiveName>::Read(const Json& v, PrimitiveName& out, ReadContext& ctx)
{
    std::string name;
    if (auto r = ReadString(v, name, ctx); !r)
        return r;
    if (!name.empty() && !PrimitiveMesh(name))
        return ctx.Fail("'" + name + "' is no primitive (Cube, Sphere, Plane, Quad or Cylinder)");
    out.name = std::move(name);
    return {};
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& t) { t.Field(VANTREL_MEMBER(MeshFilter, primitive)); }

VANTREL_COMPONENT(MeshFilter)

} // namespace engine
