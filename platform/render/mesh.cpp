/*
 * Builds procedural meshes and maintains the data derived from mesh arrays. Shapes feed a local
 * Builder, which appends vertices and winds triangles to face a given direction, so shape code
 * need not track corner order; round shapes use Lathe to sweep a profile and Disc to cap it.
 * Finish and Merge both end in MarkChanged, which refreshes the bounds and raises the version, so
 * code that edits positions directly has to call it too. Builtin makes a default shape on first
 * request and hands out the same shared mesh afterwards.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <map>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles; a triangle is flipped when needed so it faces along `facing`.
class Builder {
  public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    // Grows the three arrays together, so one index is valid in all of them, and returns that
    // index for use in Triangle.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        mesh_->positions.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_->positions.size() - 1);
    }

    // Stores the corners so that cross(b - a, c - a) points to the same side as `facing`. Only the
    // sign of the dot product matters, so `facing` need not have unit length.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
        const auto& p = mesh_->positions;
        const glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the area, so anything below 1e-7 is dropped. A right
        // triangle with legs of 0.0003 gives 9e-8 and disappears, which matters for very small
        // meshes.
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate: leaves no hole, covers nothing
        if (glm::dot(n, facing) < 0.0f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    // Facing the average of its vertex normals (smooth surfaces).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& n = mesh_->normals;
        Triangle(a, b, c, n[a] + n[b] + n[c]);
    }
    // The corners must follow the perimeter in order, since the quad is split along the diagonal
    // from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    uint32_t vertexCount() const { return static_cast<uint32_t>(mesh_->positions.size()); }

    std::shared_ptr<Mesh> Finish() {
        mesh_->MarkChanged();
        return mesh_;
    }

  private:
    std::shared_ptr<Mesh> mesh_;
};

// A point of a lathe profile: height, distance from the axis, and the normal in (radial, up).
struct ProfilePoint {
    float y, radius;
    glm::vec2 normal;  // x: radial, y: up
    float v;
};

// Sweeps a profile around the y axis; a point on the axis becomes a pole (one triangle per segment).
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // Index of the first vertex of each profile row; every row holds segments + 1 vertices, so
    // column s of row r is rows[r] + s.
    std::vector<uint32_t> rows;
    for (const ProfilePoint& pp : profile) {
        rows.push_back(0);
        // Runs to `segments` inclusive: the last column repeats the first position with its own u,
        // so the texture ends at the seam instead of running backwards across the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float a = u * 2.0f * kPi;
            const glm::vec3 radial(std::cos(a), 0.0f, std::sin(a));
            const glm::vec3 n = glm::normalize(radial * pp.normal.x + glm::vec3(0, pp.normal.y, 0));
            const uint32_t id = b.Vertex(radial * pp.radius + glm::vec3(0, pp.y, 0), n, {1.0f - u, pp.v});
            if (s == 0) rows.back() = id;
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        const ProfilePoint& top = profile[r];
        const ProfilePoint& bottom = profile[r + 1];
        // Two identical rows enclose no surface. A capsule without a straight part produces such a
        // pair at its equator.
        if (top.y == bottom.y && top.radius == bottom.radius) continue;
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = rows[r] + s, a1 = a + 1;
            const uint32_t c = rows[r + 1] + s, c1 = c + 1;
            // At a pole the whole row sits in one place, so one of the quad's two triangles would
            // have no area. Poles are recognised by a radius of zero, which callers must set
            // exactly.
            if (top.radius <= 0.0f) {
                b.Triangle(a, c, c1);
            } else if (bottom.radius <= 0.0f) {
                b.Triangle(a, a1, c);
            } else {
                b.Quad(a, a1, c1, c);
            }
        }
    }
}

// A flat disc of `radius` at height y facing up (sign 1) or down (sign -1).
void Disc(Builder& b, float radius, float y, float sign, int segments) {
    // The disc has its own vertices with a flat normal, so its edge against a swept side stays
    // sharp instead of being smoothed.
    const glm::vec3 n(0, sign, 0);
    const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = centre + 1;
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2.0f * kPi;
        const glm::vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
        // Multiplying v by the sign mirrors the texture on the lower disc.
        b.Vertex(p, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f * sign});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, first + s, first + s + 1, n);
}

glm::vec3 Axis(int i) {
    glm::vec3 v(0.0f);
    v[i] = 1.0f;
    return v;
}

}  // namespace

// Without a submesh table the whole index buffer is one submesh, whatever the index. With a table,
// an index out of range gives a default SubMesh.
SubMesh Mesh::GetSubMesh(int index) const {
    if (submeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(submeshes.size())) return {};
    return submeshes[static_cast<size_t>(index)];
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = positions[0], hi = positions[0];
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// Vertices shared by several triangles come out smooth, while duplicated ones keep hard edges. The
// version is left alone, so follow this with MarkChanged when the change has to be noticed.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose of weighting: its length grows with the triangle's area, so
        // large faces pull a shared normal harder than slivers do.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // Vertices that no triangle uses, or whose contributions cancel out, get an up vector;
    // normalising zero would give NaN.
    for (glm::vec3& n : normals)
        n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
}

// Each face has four vertices of its own, 24 in total, because a corner needs a different normal
// on each of its three faces.
std::shared_ptr<Mesh> Mesh::Cube(const glm::vec3& size) {
    Builder b("Cube");
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = Axis(axis) * sign;
            // u and v run along the face's other two axes (x before z, so the top reads along +z).
            const int ua = axis == 0 ? 2 : 0;
            const int va = axis == 1 ? 2 : 1;
            const glm::vec3 centre = n * h;
            // Half-edge vectors, so centre ± u ± v are the four corners. The same directions serve
            // both opposite faces, and Triangle flips the winding where needed.
            const glm::vec3 u = Axis(ua) * h[ua], v = Axis(va) * h[va];
            const uint32_t i0 = b.Vertex(centre - u - v, n, {0, 0});
            const uint32_t i1 = b.Vertex(centre + u - v, n, {1, 0});
            const uint32_t i2 = b.Vertex(centre + u + v, n, {1, 1});
            const uint32_t i3 = b.Vertex(centre - u + v, n, {0, 1});
            b.Triangle(i0, i1, i2, n);
            b.Triangle(i0, i2, i3, n);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b("Sphere");
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * r / rings;  // 0 at the top pole
        const glm::vec2 n(std::sin(phi), std::cos(phi));
        // The pole radius is set to zero outright because sin(kPi) is not exactly zero in floating
        // point, and Lathe would otherwise miss the bottom pole.
        profile.push_back(
            {radius * n.y, r == 0 || r == rings ? 0.0f : radius * n.x, n, 1.0f - float(r) / rings});
    }
    Lathe(b, profile, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("Cylinder");
    const float h = height * 0.5f;
    // Both profile points have a purely radial normal, so the side shades as round without
    // blending into the caps.
    Lathe(b, {{h, radius, {1, 0}, 1.0f}, {-h, radius, {1, 0}, 0.0f}}, segments);
    Disc(b, radius, h, 1.0f, segments);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Finish();
}

// `height` includes both caps. The profile is two quarter circles, and the straight side appears
// where Lathe joins the two equator rows at +c and -c.
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    Builder b("Capsule");
    // Height 2 and radius 0.5 give c = 0.5. A height below twice the radius gives 0, so the result
    // is a full sphere taller than requested.
    const float c = std::max(height * 0.5f - radius, 0.0f);  // centre height of each cap
    const float total = 2.0f * (c + radius);
    std::vector<ProfilePoint> profile;
    for (int half = 0; half < 2; ++half) {
        const float centre = half == 0 ? c : -c;
        for (int i = 0; i <= capRings; ++i) {
            // Half 0 covers 0 to 90 degrees and half 1 covers 90 to 180; with two cap rings the
            // rows lie at 0, 45, 90 and 90, 135, 180.
            const float phi = kPi * 0.5f * (half + static_cast<float>(i) / capRings);
            const glm::vec2 n(std::sin(phi), std::cos(phi));
            const bool pole = (half == 0 && i == 0) || (half == 1 && i == capRings);
            const float y = centre + radius * n.y;
            profile.push_back({y, pole ? 0.0f : radius * n.x, n, (y + c + radius) / total});
        }
    }
    Lathe(b, profile, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b("Plane");
    const glm::vec3 n(0, 1, 0);
    const int row = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            const glm::vec2 uv(static_cast<float>(x) / subdivisions, static_cast<float>(z) / subdivisions);
            b.Vertex({(uv.x - 0.5f) * size, 0.0f, (uv.y - 0.5f) * size}, n, uv);
        }
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            // Vertices are stored row by row. With two subdivisions a row has three, so the cell
            // at x = 1, z = 1 has corners 4, 5, 8 and 7.
            const uint32_t a = z * row + x;
            b.Triangle(a, a + 1, a + row + 1, n);
            b.Triangle(a, a + row + 1, a + row, n);
        }
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    Builder b("Quad");
    // Faces -z. The corners below run counter-clockwise seen from +z, so Triangle swaps two of
    // them.
    const glm::vec3 n(0, 0, -1);
    const glm::vec2 h = size * 0.5f;
    const uint32_t i0 = b.Vertex({-h.x, -h.y, 0}, n, {0, 0});
    const uint32_t i1 = b.Vertex({h.x, -h.y, 0}, n, {1, 0});
    const uint32_t i2 = b.Vertex({h.x, h.y, 0}, n, {1, 1});
    const uint32_t i3 = b.Vertex({-h.x, h.y, 0}, n, {0, 1});
    b.Triangle(i0, i1, i2, n);
    b.Triangle(i0, i2, i3, n);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("Cone");
    const float h = height * 0.5f;
    // Perpendicular to the slope, which runs (radius, -height) from tip to rim. Radius 3 and
    // height 4 give (0.8, 0.6).
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    // The tip gets one vertex per segment so each side keeps its own smooth normal.
    Lathe(b, {{h, 0.0f, n, 1.0f}, {-h, radius, n, 0.0f}}, segments);
    Disc(b, radius, -h, -1.0f, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Mesh::SawDisc(int teeth, float radius, float innerRadius, float thickness) {
    teeth = std::max(teeth, 3);
    innerRadius = std::clamp(innerRadius, 0.05f * radius, radius);
    Builder b("SawDisc");
    // The outline: each tooth rises slowly from the inner radius to its tip and drops back steeply.
    std::vector<glm::vec2> outline;
    for (int k = 0; k < teeth; ++k) {
        const float a0 = 2.0f * kPi * k / teeth;
        const float step = 2.0f * kPi / teeth;
        outline.push_back(glm::vec2(std::cos(a0), std::sin(a0)) * innerRadius);
        // Three teeth give a step of 120 degrees: the tip lies 96 degrees past the tooth's start,
        // leaving 24 for the drop to the next one.
        const float tip = a0 + step * 0.8f;
        outline.push_back(glm::vec2(std::cos(tip), std::sin(tip)) * radius);
    }
    const float hz = thickness * 0.5f;
    // Maps -radius..radius to 0..1, so a texture centred on the disc covers it to the tips.
    auto uvOf = [&](glm::vec2 p) { return p / (2.0f * radius) + glm::vec2(0.5f); };
    for (float sign : {-1.0f, 1.0f}) {
        const glm::vec3 n(0, 0, sign);
        const uint32_t centre = b.Vertex({0, 0, sign * hz}, n, {0.5f, 0.5f});
        for (const glm::vec2& p : outline)
            b.Vertex({p.x, p.y, sign * hz}, n, uvOf(p));
        const uint32_t count = static_cast<uint32_t>(outline.size());
        // A plain fan is enough because the outline goes round the centre in increasing angle; the
        // modulo joins the last point to the first.
        for (uint32_t i = 0; i < count; ++i)
            b.Triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % count, n);
    }
    // The rim: one flat quad per outline edge.
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const glm::vec2 e = q - p;
        glm::vec2 out(e.y, -e.x);
        // The perpendicular may point either way; comparing it with the edge's midpoint, seen from
        // the centre, picks the outward one.
        if (glm::dot(out, (p + q) * 0.5f) < 0.0f) out = -out;
        const glm::vec3 n(glm::normalize(out), 0.0f);
        const uint32_t a = b.Vertex({p.x, p.y, -hz}, n, {0, 0});
        const uint32_t bb = b.Vertex({q.x, q.y, -hz}, n, {1, 0});
        const uint32_t c = b.Vertex({q.x, q.y, hz}, n, {1, 1});
        const uint32_t d = b.Vertex({p.x, p.y, hz}, n, {0, 1});
        b.Triangle(a, bb, c, n);
        b.Triangle(a, c, d, n);
    }
    return b.Finish();
}

// Lays a grid over each face of a sharp box, then pulls every point to distance r from an inner
// core box. Neighbouring faces compute the same position and normal along their shared edge, so
// shading continues across it.
std::shared_ptr<Mesh> Mesh::RoundedCube(const glm::vec3& size, float radius, int segments) {
    segments = std::max(segments, 1);
    Builder b("RoundedCube");
    const glm::vec3 h = size * 0.5f;
    // Limited to the smallest half size, otherwise the core box would have negative extents.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 core = h - glm::vec3(r);
    // Grid coordinates along each axis: dense across the rounded edges, one span over the flat part.
    // Offsets of r * tan(angle) put the rounded vertices at even angles around each edge.
    std::array<std::vector<float>, 3> coords;
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<float>& c = coords[static_cast<size_t>(axis)];
        // With half size 0.5, radius 0.1 and two segments the coordinates are -0.5, -0.441, -0.4
        // and their mirror images.
        for (int j = segments; j >= 0; --j)
            c.push_back(-core[axis] - r * std::tan(kPi * 0.25f * j / segments));
        for (int j = 0; j <= segments; ++j)
            c.push_back(core[axis] + r * std::tan(kPi * 0.25f * j / segments));
        // Removes coinciding coordinates: those of a zero radius, and the two middle ones when the
        // core has no length along this axis.
        c.erase(std::unique(c.begin(), c.end(), [](float x, float y) { return std::abs(x - y) < 1e-6f; }),
                c.end());
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 faceNormal = Axis(axis) * sign;
            const int ua = axis == 0 ? 2 : 0;
            const int va = axis == 1 ? 2 : 1;
            const auto& cu = coords[static_cast<size_t>(ua)];
            const auto& cv = coords[static_cast<size_t>(va)];
            const uint32_t first = b.vertexCount();
            for (float v : cv)
                for (float u : cu) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * h[axis];
                    p[ua] = u;
                    p[va] = v;
                    // The nearest core point. Over the flat part only the face axis differs, so
                    // the point stays put; near an edge or corner the offset turns diagonally and
                    // gives the rounded normal.
                    const glm::vec3 inner = glm::clamp(p, -core, core);
                    const glm::vec3 d = p - inner;
                    const glm::vec3 n = glm::dot(d, d) > 0.0f ? glm::normalize(d) : faceNormal;
                    const glm::vec3 pos = r > 0.0f ? inner + n * r : p;
                    // The uv comes from the grid point before rounding, so it still spans 0 to 1
                    // over the face.
                    b.Vertex(pos, n, {(u + h[ua]) / size[ua], (v + h[va]) / size[va]});
                }
            const uint32_t row = static_cast<uint32_t>(cu.size());
            for (uint32_t j = 0; j + 1 < cv.size(); ++j)
                for (uint32_t i = 0; i + 1 < row; ++i) {
                    const uint32_t a = first + j * row + i;
                    b.Triangle(a, a + 1, a + row + 1, faceNormal);
                    b.Triangle(a, a + row + 1, a + row, faceNormal);
                }
        }
    }
    return b.Finish();
}

// Bakes the parts into one mesh with one submesh per slot. A part's own submesh table is not
// consulted: all its triangles go to the slot given by `part.submesh`.
std::shared_ptr<Mesh> Mesh::Merge(const std::vector<MeshPart>& parts) {
    auto out = std::make_shared<Mesh>();
    out->name = "Merged";
    int slots = 1;
    for (const MeshPart& part : parts)
        slots = std::max(slots, part.submesh + 1);
    std::vector<std::vector<uint32_t>> bySlot(static_cast<size_t>(slots));
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const uint32_t base = static_cast<uint32_t>(out->positions.size());
        // Normals need the inverse transpose to stay perpendicular under uneven scaling: with x
        // doubled, a normal along (1, 1, 0) has to become (0.5, 1, 0).
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(part.transform));
        // A mirroring transform turns triangles inside out; swap two corners to keep them facing out.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(glm::vec3(part.transform * glm::vec4(m.positions[i], 1.0f)));
            // Attribute arrays may be shorter than positions; the gaps get an up normal, zero uv
            // and white, so the output arrays stay equally long.
            const glm::vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
            out->normals.push_back(glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0));
            out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f));
            out->colors.push_back((i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f)) * part.color);
        }
        // A negative slot number counts as slot 0.
        auto& target = bySlot[static_cast<size_t>(std::max(part.submesh, 0))];
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            target.push_back(base + m.indices[i]);
            target.push_back(base + m.indices[i + (mirrored ? 2 : 1)]);
            target.push_back(base + m.indices[i + (mirrored ? 1 : 2)]);
        }
    }
    for (const auto& slot : bySlot) {
        // The start is read before the slot's indices are appended. Unused slots keep an empty
        // range, so parts in slots 0 and 2 still give three submeshes with their numbers intact.
        out->submeshes.push_back(
            {static_cast<uint32_t>(out->indices.size()), static_cast<uint32_t>(slot.size())});
        out->indices.insert(out->indices.end(), slot.begin(), slot.end());
    }
    // An empty table already means one submesh covering everything, see GetSubMesh.
    if (slots == 1) out->submeshes.clear();
    out->MarkChanged();
    return out;
}

// Everyone asking for a type gets the same mesh, so editing it changes it for all of them; call
// the shape's own function for a private one.
const std::shared_ptr<Mesh>& Mesh::Builtin(PrimitiveType type) {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
    // Creates a null entry on first use. The reference returned stays valid because std::map does
    // not move its elements when others are added.
    auto& slot = cache[type];
    if (!slot) {
        switch (type) {
            case PrimitiveType::Cube:
                slot = Cube();
                break;
            case PrimitiveType::Sphere:
                slot = Sphere();
                break;
            case PrimitiveType::Cylinder:
                slot = Cylinder();
                break;
            case PrimitiveType::Capsule:
                slot = Capsule();
                break;
            case PrimitiveType::Plane:
                slot = Plane();
                break;
            case PrimitiveType::Quad:
                slot = Quad();
                break;
            case PrimitiveType::Cone:
                slot = Cone();
                break;
            case PrimitiveType::SawDisc:
                slot = SawDisc();
                break;
            case PrimitiveType::RoundedCube:
                slot = RoundedCube();
                break;
        }
    }
    return slot;
}

}  // namespace platform
