#pragma once
// One mesh per shape, shared by every object of that shape: the primitives by their parameters
// and any other model by a name, each built the first time it is asked for and kept for the rest
// of the program. Objects of one shape then share one upload and are drawn in one instanced call
// per material look (their colours are per-instance data). Treat the meshes as read-only: every
// renderer using one sees an edit; build a mesh of its own (Mesh::Cube ...) for one to change.
//
//   body.AddComponent<MeshRenderer>(SharedMeshes::RoundedCube(glm::vec3(1.2f), 0.2f), material);
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace platform {

class SharedMeshes {
  public:
    // The parameters are those of the Mesh primitive of the same name.
    static std::shared_ptr<Mesh> Cube(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 6);
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> SawDisc(int teeth = 12, float radius = 0.5f, float innerRadius = 0.4f,
                                         float thickness = 0.06f);
    static std::shared_ptr<Mesh> RoundedCube(const glm::vec3& size = glm::vec3(1.0f), float radius = 0.15f,
                                             int segments = 3);
    // A model of the caller's own (a merge of parts): `make` builds it the first time `name` is
    // asked for; later calls return that mesh. Names are the caller's to keep apart.
    static std::shared_ptr<Mesh> Named(const std::string& name,
                                       const std::function<std::shared_ptr<Mesh>()>& make);
};

}  // namespace platform
