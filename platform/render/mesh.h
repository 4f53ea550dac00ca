#pragma once
// Triangle meshes: vertex arrays, indices split into sub-meshes (one material each), and the
// procedural primitives the game is built from.
//
// Winding: a triangle (a, b, c) faces where cross(b - a, c - a) points, and the built-in meshes face
// outwards. Primitives are centred on the origin with the sizes the common engines use: cube 1,
// sphere diameter 1, cylinder and capsule 2 tall and 1 wide (along y), plane 10 x 10 (in x and z,
// facing up), quad 1 x 1 (in x and y, facing -z, towards a camera looking along +z).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"

namespace platform {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

enum class PrimitiveType : uint8_t {
    Cube,
    Sphere,
    Cylinder,
    Capsule,
    Plane,
    Quad,
    Cone,
    SawDisc,
    RoundedCube
};

class Mesh;

// One piece of a composite model for Mesh::Merge.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};  // placed into the model's space
    glm::vec4 color{1.0f};      // multiplies the piece's vertex colours
    int submesh = 0;            // sub-mesh (material slot) of the result it goes into
};

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;  // optional: empty means white
    std::vector<uint32_t> indices;
    // Empty: one sub-mesh holding every index.
    std::vector<SubMesh> submeshes;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    // Local-space box around every vertex (kept current by MarkChanged).
    const Bounds& bounds() const { return bounds_; }
    // Bumped by MarkChanged; the renderer re-uploads a mesh whose version moved.
    uint64_t version() const { return version_; }
    // Call after editing the arrays: recomputes the bounds and asks for a re-upload.
    void MarkChanged();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();

    // --- primitives ---
    static std::shared_ptr<Mesh> Cube(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 6);
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));
    // Base at y = -height / 2, tip at +height / 2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A circular saw blade in the x-y plane (spinning about z): `teeth` hooked teeth between
    // innerRadius and radius, `thickness` along z.
    static std::shared_ptr<Mesh> SawDisc(int teeth = 12, float radius = 0.5f, float innerRadius = 0.4f,
                                         float thickness = 0.06f);
    // A box with rounded edges and corners (radius clamped to half the smallest side).
    static std::shared_ptr<Mesh> RoundedCube(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.15f,
                                             int segments = 3);

    // One model from several pieces; each piece's vertex colours are multiplied by its colour.
    static std::shared_ptr<Mesh> Merge(const std::vector<MeshPart>& parts);

    // Shared, default-sized primitives (one instance each, built on first use). Treat them as
    // read-only: every renderer using one sees an edit.
    static const std::shared_ptr<Mesh>& Builtin(PrimitiveType type);

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace platform
