// Procedural meshes: closed surfaces facing outwards, unit normals, sizes and bounds; merging.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;

// Edges between welded positions: on a closed, consistently wound surface every directed edge
// appears exactly once and its reverse exactly once.
std::string OpenEdgeReport(const Mesh& m) {
    // Vertices that share a place but differ in normal or uv must count as one point, so positions
    // are rounded to a grid of 0.0001: 0.5 and 0.500001 both become 5000.
    auto key = [&](uint32_t i) {
        const glm::vec3 p = m.positions[i];
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const auto a = key(m.indices[t + e]), b = key(m.indices[t + (e + 1) % 3]);
            // An edge shorter than the grid can weld to a single point. It bounds nothing, and
            // several at the same point would look like a doubled edge.
            if (a != b) edges[{a, b}]++;
        }
    int bad = 0;
    // Directed edges are counted, not holes: taking one triangle out of a closed mesh leaves three
    // neighbouring edges without a reverse, reported as 3. A mesh without triangles reports
    // nothing, so callers must rule that out first.
    for (const auto& [edge, count] : edges) {
        const auto it = edges.find({edge.second, edge.first});
        if (count != 1 || it == edges.end() || it->second != 1) ++bad;
    }
    return bad == 0 ? "" : std::to_string(bad) + " open or doubled edges";
}

// Divergence theorem: positive for outward faces, and the enclosed volume.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a signed tetrahedron with the origin. For the unit cube, each of the 12
    // triangles has area 0.5 at distance 0.5, giving 1/12, and together 1. The sum is a true
    // volume only for a closed surface.
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// One row of the table: a mesh and what it is expected to measure.
struct Primitive {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    // False for flat sheets, which skip the edge and volume checks.
    bool closed;
    glm::vec3 size;
    // Zero leaves out the comparison with an ideal volume; a closed mesh must still enclose a
    // positive one.
    float volume;                 // of the ideal shape; faceted meshes come in a little under it
    // Applies to x, y and the centre of the bounds; the z size is held to 1e-4 for every mesh.
    float sizeTolerance = 1e-4f;  // teeth need not land on the axes
};

std::vector<Primitive> Primitives() {
    // A cylinder of radius 0.5 and length 1 plus two half spheres of that radius: about 0.785 +
    // 0.524 = 1.309.
    const float capsule = kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f;
    // Round shapes have radius 0.5. The rounded cube is tried at both extremes: radius 0 must give
    // the plain box, 2 x 1 x 3 = 6, and a radius of half the side must give the sphere's volume.
    return {
        {"Cube", Mesh::Cube(), true, {1, 1, 1}, 1.0f},
        {"Sphere", Mesh::Sphere(), true, {1, 1, 1}, 4.0f / 3.0f * kPi * 0.125f},
        {"Cylinder", Mesh::Cylinder(), true, {1, 2, 1}, kPi * 0.25f * 2.0f},
        {"Capsule", Mesh::Capsule(), true, {1, 2, 1}, capsule},
        {"Cone", Mesh::Cone(), true, {1, 1, 1}, kPi * 0.25f / 3.0f},
        {"SawDisc", Mesh::SawDisc(), true, {1, 1, 0.06f}, 0.0f, 0.03f},
        {"RoundedCube", Mesh::RoundedCube(), true, {1, 1, 1}, 0.0f},
        {"SharpRoundedCube", Mesh::RoundedCube({2, 1, 3}, 0.0f), true, {2, 1, 3}, 6.0f},
        {"FullyRoundedCube",
         Mesh::RoundedCube({1, 1, 1}, 0.5f, 4),
         true,
         {1, 1, 1},
         4.0f / 3.0f * kPi * 0.125f},
        {"Plane", Mesh::Plane(), false, {10, 0, 10}, 0.0f},
        {"Quad", Mesh::Quad(), false, {1, 1, 0}, 0.0f},
    };
}

TEST(Mesh, PrimitivesAreClosedOutwardFacingAndTheRightSize) {
    for (const Primitive& p : Primitives()) {
        SCOPED_TRACE(p.name);
        const Mesh& m = *p.mesh;
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        // Checked before the helpers and loops below use these indices to read positions and
        // normals unguarded. A failed assertion ends the whole test, including the primitives
        // still to come.
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.positions.size());
        for (const glm::vec3& n : m.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        const glm::vec3 size = m.bounds().size();
        EXPECT_NEAR(size.x, p.size.x, p.sizeTolerance);
        EXPECT_NEAR(size.y, p.size.y, p.sizeTolerance);
        EXPECT_NEAR(size.z, p.size.z, 1e-4f);
        EXPECT_NEAR(glm::length(m.bounds().center), 0.0f, p.sizeTolerance);
        if (p.closed) {
            EXPECT_EQ(OpenEdgeReport(m), "");
            const float volume = SignedVolume(m);
            EXPECT_GT(volume, 0.0f) << "faces point inwards";
            if (p.volume > 0.0f) {
                // For the sphere, ideally about 0.5236, this accepts roughly 0.497 to 0.524: a
                // little slack for rounding above, and five percent for flat facets below.
                EXPECT_LE(volume, p.volume * 1.001f);
                EXPECT_GT(volume, p.volume * 0.95f);
            }
        }
        // Every triangle faces the way its vertex normals point (smooth shading agrees with winding).
        int disagree = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            const glm::vec3 face =
                glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            // The cross product points to the side the winding faces. A triangle of no area gives
            // zero and counts as a disagreement too. This also covers the open meshes, whose
            // winding the volume check does not reach.
            if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++disagree;
        }
        EXPECT_EQ(disagree, 0);
    }
}

TEST(Mesh, QuadAndPlaneFaceTheirViewers) {
    // The quad faces a camera looking along +z (its normal is -z); the plane faces up.
    EXPECT_EQ(Mesh::Quad()->normals[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(Mesh::Plane()->normals[0], glm::vec3(0, 1, 0));
    EXPECT_GT(SignedVolume(*Mesh::Cube()), 0.0f);
}

TEST(Mesh, MergeCombinesPiecesWithTheirPlacementColourAndSlot) {
    auto cube = Mesh::Cube();
    auto sphere = Mesh::Sphere();
    const glm::mat4 up = glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0));
    // The scale applies first, so x becomes 3 - x. The cube still fills 2.5 to 3.5, but its
    // triangles turn the other way unless merging reverses them.
    const glm::mat4 mirrored =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)), glm::vec3(-1, 1, 1));
    auto merged = Mesh::Merge({{cube, glm::mat4(1.0f), {1, 0, 0, 1}, 0},
                               {sphere, up, {0, 1, 0, 1}, 1},
                               {cube, mirrored, {0, 0, 1, 1}, 1}});
    EXPECT_EQ(merged->vertexCount(), 2 * cube->vertexCount() + sphere->vertexCount());
    EXPECT_EQ(merged->triangleCount(), 2 * cube->triangleCount() + sphere->triangleCount());
    ASSERT_EQ(merged->subMeshCount(), 2);
    EXPECT_EQ(merged->GetSubMesh(0).indexCount, cube->indices.size());
    // Pieces are grouped by slot, not by mesh: the sphere and the mirrored cube share slot 1.
    EXPECT_EQ(merged->GetSubMesh(1).indexCount, sphere->indices.size() + cube->indices.size());
    EXPECT_EQ(merged->colors[0], glm::vec4(1, 0, 0, 1));
    // Vertices follow in the order of the pieces, so the sphere's first one comes right after the
    // first cube's last.
    EXPECT_EQ(merged->colors[static_cast<size_t>(cube->vertexCount())], glm::vec4(0, 1, 0, 1));
    // Bounds span every piece: x from -0.5 to 3.5, y from -0.5 to 2.5.
    EXPECT_NEAR(merged->bounds().min().x, -0.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().x, 3.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().y, 2.5f, 1e-4f);
    // A mirrored piece still faces outwards.
    EXPECT_NEAR(SignedVolume(*merged), 2.0f + SignedVolume(*sphere), 1e-3f);
}

TEST(Mesh, EditsBumpTheVersionAndBounds) {
    auto m = Mesh::Quad();
    const uint64_t v = m->version();
    m->positions[0] = {-3, -3, 0};
    // The position is written straight into the vertex array, so this call comes after the edit
    // and before the version and bounds are read.
    m->MarkChanged();
    EXPECT_GT(m->version(), v);
    EXPECT_NEAR(m->bounds().min().x, -3.0f, 1e-6f);
    // Built-ins are shared.
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube), Mesh::Builtin(PrimitiveType::Cube));
}

}  // namespace
