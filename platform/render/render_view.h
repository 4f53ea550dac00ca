#pragma once
// Where a camera looks from this frame, as the render queue needs it: its matrices, its eye and
// axes in the world, and the layers it draws. Camera::renderView fills one.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

struct RenderView {
    glm::mat4 view{1.0f};  // world to GL eye space
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};  // the eye, world space
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set draws layer n

    // Sets the view matrix and what follows from it (keeps `projection`).
    void SetView(const glm::mat4& worldToEye) {
        view = worldToEye;
        viewProjection = projection * view;
        position = glm::vec3(glm::inverse(view)[3]);
    }
    // Moves the eye by `offset` in the world without turning it (camera shake).
    void ShiftEye(const glm::vec3& offset) { SetView(glm::translate(glm::mat4(1.0f), -offset) * view); }
};

}  // namespace platform
