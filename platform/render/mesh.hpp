// Meshes: the triangles a mesh renderer draws. Content names one of the engine's primitive shapes
// on a `MeshFilter` ("Cube", "Sphere", "Plane", "Quad", "Cylinder"), sized as such primitives
// usually are: a cube of side 1 and a sphere of diameter 1 about the origin, a plane of 10 x 10 on
// x and z facing up, a quad of 1 x 1 on x and y facing -z (towards a camera that looks along +z),
// a cylinder of diameter 1 and height 2 along y.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/registry.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> triangles; // three vertex indices a triangle
};

// The primitive's mesh, made once; none for a name that is no primitive.
const Mesh* PrimitiveMesh(std::string_view name);

// The primitive a mesh filter names; empty: no mesh. Data naming a shape that is no primitive
// ("cube", "Cone") is an error, not a mesh that silently draws nothing.
struct PrimitiveName {
    std::string name;
};

template <>
struct FieldCodec<PrimitiveName> {
    static Result<void> Read(const Json& v, PrimitiveName& out, ReadContext& ctx);
    static Json Write(const PrimitiveName& v, WriteContext&) { return v.name; }
};

class MeshFilter : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& t);

    PrimitiveName primitive;

    const Mesh* mesh() const { return PrimitiveMesh(primitive.name); }
};

} // namespace engine
