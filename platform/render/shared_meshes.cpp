/*
 * Hands out shared meshes from two function-local maps that live until the program ends. Each
 * primitive call packs its arguments into a key and passes a builder to Shape, which runs it only
 * when the key's slot is empty. Named does the same with a string key in a map of its own, so a
 * name can't clash with a primitive.
 */
#include "platform/render/shared_meshes.h"

#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A primitive's kind and its parameters, exactly as given.
using ShapeKey = std::pair<PrimitiveType, std::vector<float>>;

// The kind is part of the key because parameter lists can coincide: a cylinder and a cone may both
// be {0.5, 1, 24}. Floats are compared exactly, so a radius of 0.5 and one of 0.5001 give two
// meshes.
std::shared_ptr<Mesh> Shape(PrimitiveType type, std::vector<float> parameters,
                            const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<ShapeKey, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[ShapeKey(type, std::move(parameters))];
    // A builder that returns null leaves the slot empty, so the next call tries again. References
    // into a std::map survive other insertions, so slot stays valid even if the builder asks for
    // another shape.
    if (!slot) slot = make();
    return slot;
}

// Counts join the float key through this cast, since a braced list rejects an implicit int to
// float narrowing.
float F(int value) {
    return static_cast<float>(value);
}

}  // namespace

std::shared_ptr<Mesh> SharedMeshes::Cube(const glm::vec3& size) {
    return Shape(PrimitiveType::Cube, {size.x, size.y, size.z}, [&] { return Mesh::Cube(size); });
}

std::shared_ptr<Mesh> SharedMeshes::Sphere(float radius, int segments, int rings) {
    return Shape(PrimitiveType::Sphere, {radius, F(segments), F(rings)},
                 [&] { return Mesh::Sphere(radius, segments, rings); });
}

std::shared_ptr<Mesh> SharedMeshes::Cylinder(float radius, float height, int segments) {
    return Shape(PrimitiveType::Cylinder, {radius, height, F(segments)},
                 [&] { return Mesh::Cylinder(radius, height, segments); });
}

std::shared_ptr<Mesh> SharedMeshes::Capsule(float radius, float height, int segments, int capRings) {
    return Shape(PrimitiveType::Capsule, {radius, height, F(segments), F(capRings)},
                 [&] { return Mesh::Capsule(radius, height, segments, capRings); });
}

std::shared_ptr<Mesh> SharedMeshes::Quad(const glm::vec2& size) {
    return Shape(PrimitiveType::Quad, {size.x, size.y}, [&] { return Mesh::Quad(size); });
}

std::shared_ptr<Mesh> SharedMeshes::Cone(float radius, float height, int segments) {
    return Shape(PrimitiveType::Cone, {radius, height, F(segments)},
                 [&] { return Mesh::Cone(radius, height, segments); });
}

std::shared_ptr<Mesh> SharedMeshes::SawDisc(int teeth, float radius, float innerRadius, float thickness) {
    return Shape(PrimitiveType::SawDisc, {F(teeth), radius, innerRadius, thickness},
                 [&] { return Mesh::SawDisc(teeth, radius, innerRadius, thickness); });
}

std::shared_ptr<Mesh> SharedMeshes::RoundedCube(const glm::vec3& size, float radius, int segments) {
    return Shape(PrimitiveType::RoundedCube, {size.x, size.y, size.z, radius, F(segments)},
                 [&] { return Mesh::RoundedCube(size, radius, segments); });
}

std::shared_ptr<Mesh> SharedMeshes::Named(const std::string& name,
                                          const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[name];
    // For a name already built, make is not run, even if it would build something else.
    if (!slot) slot = make();
    return slot;
}

}  // namespace platform
