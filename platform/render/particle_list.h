#pragma once
// The particles a frame draws, handed to the render queue as plain data: one group per particle
// system, its sprites a range of one shared list (ParticleSystem::AppendTo fills it).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace platform {

class Texture;

struct ParticleSprite {
    glm::vec3 position{0.0f};  // world space
    float size = 1.0f;         // edge of the quad, world units
    float rotation = 0.0f;     // degrees, around the view axis
    glm::vec4 color{1.0f};
};

struct ParticleGroup {
    glm::vec3 origin{0.0f};  // the system's position: where its quads sort among transparent draws
    int layer = 0;
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    bool additive = false;
    uint32_t firstSprite = 0;
    uint32_t spriteCount = 0;
};

struct ParticleList {
    std::vector<ParticleGroup> groups;
    std::vector<ParticleSprite> sprites;

    void Clear() {
        groups.clear();
        sprites.clear();
    }
};

}  // namespace platform
