#pragma once
// Static pieces of the game scene: camera rig, light, sky and the track.
#include <glm/glm.hpp>
#include <string>

namespace platform {
class GameObject;
class MeshRenderer;
class Scene;
class Transform;
}  // namespace platform

namespace content {

// A renderer-carrying child with a built-in mesh, a lit colour and a local pose.
platform::GameObject& Block(platform::Transform& parent, const std::string& name, const glm::vec3& position,
                            const glm::vec3& size, const glm::vec4& color);

// Main camera with its brain, a start view behind the runner, the key light and the sky.
platform::Transform& BuildCameraAndLight(platform::Scene& scene);
// The land far below the raised track, `length` units along +z; returns its renderer.
platform::MeshRenderer& BuildTrack(platform::Scene& scene, float length);

}  // namespace content
