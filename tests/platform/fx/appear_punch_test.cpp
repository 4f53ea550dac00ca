// The pop of a thing brought in grown from nothing, and the stillness of one placed at full size.
#include "platform/fx/appear_punch.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(AppearPunch, PopsOnlyWhatAppearsFromNothingAndEndsAtItsRestScale) {
    for (const float parentScale : {0.0f, 1.0f}) {
        SCOPED_TRACE(parentScale);
        Scene scene;
        GameObject& parent = scene.CreateGameObject("Model");
        parent.transform().SetLocalScale(glm::vec3(parentScale));
        GameObject& mesh = scene.CreateGameObject("Mesh", &parent.transform());
        mesh.transform().SetLocalScale(glm::vec3(1.5f));
        auto& pop = mesh.AddComponent<AppearPunch>();
        pop.delay = 0.1f;
        pop.seconds = 0.3f;

        float widest = 0.0f;
        for (int frame = 0; frame < 40; ++frame) {
            scene.Frame(kFrame);
            widest = std::max(widest, mesh.transform().localScale().x);
            if (frame == 3) {
                // Still waiting for the growth: nothing moved yet.
                EXPECT_FLOAT_EQ(mesh.transform().localScale().x, 1.5f);
            }
        }
        EXPECT_EQ(pop.popped(), parentScale == 0.0f);
        if (parentScale == 0.0f)
            EXPECT_GT(widest, 1.5f * 1.2f);  // a pop relative to its own scale
        else
            EXPECT_FLOAT_EQ(widest, 1.5f);
        EXPECT_FLOAT_EQ(mesh.transform().localScale().x, 1.5f);
    }
}

}  // namespace
