// How a bump into a block looks on the runner: a stagger, a red flash and sparks, the figure and its gun never
// drawn inside the block, and the body's path the same as with no looks at all.
#include "player/runner_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "combat/gun_controller.h"
#include "combat/level_block.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/renderer_flash.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using RunnerLooks = RunFixture;
using Corvane::Tools::Player::RunnerAnimation;

// The farthest point ahead that the renderers under `part` draw.
float FrontOf(platform::Transform& part) {
    float front = -std::numeric_limits<float>::infinity();
    for (platform::MeshRenderer* r : part.gameObject().GetComponentsInChildren<platform::MeshRenderer>())
        front = std::max(front, r->bounds().max().z);
    return front;
}

struct Bump {
    std::vector<float> bodyZ;
    float deepestFigure = -std::numeric_limits<float>::infinity();  // past the block's face
    float deepestGun = -std::numeric_limits<float>::infinity();
    int staggers = 0;
    int sparksAfterFirst = 0;
    bool flashedAtFirst = false;
};

// Runs into a block that outlasts the gun, for two seconds, with or without the looks.
Bump RunIntoABlock(RunFixture& f, bool looks) {
    f.Load();
    platform::GameObject& block = f.Place(Corvane::Core::Templates::LevelBlock, {0.0f, 0.0f, 4.0f});
    block.GetComponent<Corvane::LevelBlock>()->SetHEALTH(1.0e6f);
    auto* animation = f.player().GetComponent<RunnerAnimation>();
    animation->SetEnabled(looks);
    platform::Transform& figure = *f.player().transform().Find("Figure")->Find("Model");
    f.Frames(30);  // the level stands before the run starts
    f.player().ChangeState("Move");
    Bump bump;
    for (int frame = 0; frame < 120; ++frame) {
        f.Frames(1);
        bump.bodyZ.push_back(f.z());
        const float face = block.activeInHierarchy()
                               ? block.GetComponent<platform::Collider>()->bounds().min().z
                               : std::numeric_limits<float>::infinity();
        // The body, head and legs; the arm that holds the gun reaches as far as the gun does.
        for (const char* part : {"Body", "Head", "LegL", "LegR"})
            bump.deepestFigure = std::max(bump.deepestFigure, FrontOf(*figure.Find(part)) - face);
        if (platform::GameObject* gun = f.player().gunController[0]->currentGunGO.get())
            bump.deepestGun = std::max(bump.deepestGun, FrontOf(*gun->transform().GetChild(0)) - face);
        if (animation->staggers() == 1 && bump.staggers == 0) {
            bump.sparksAfterFirst = animation->hitSparks->particleCount();
            bump.flashedAtFirst = f.player().GetComponent<platform::RendererFlash>()->IsFlashing();
        }
        bump.staggers = animation->staggers();
    }
    return bump;
}

TEST_F(RunnerLooks, ABumpStaggersAndSparksWithTheRunnerAndItsGunDrawnOutsideTheBlock) {
    const Bump bump = RunIntoABlock(*this, true);
    EXPECT_GE(log().hits(Corvane::Tools::LevelEditor::RunLog::HitBy::Block), 1);
    EXPECT_EQ(bump.staggers, log().hits(Corvane::Tools::LevelEditor::RunLog::HitBy::Block));
    EXPECT_GT(bump.sparksAfterFirst, 0);
    EXPECT_TRUE(bump.flashedAtFirst);
    // Boxes around turned parts are a little bigger than the parts.
    EXPECT_LT(bump.deepestFigure, 0.05f);
    EXPECT_LT(bump.deepestGun, 0.05f);
}

TEST_F(RunnerLooks, TheBodyTakesTheSamePathWithOrWithoutTheLooks) {
    const Bump shown = RunIntoABlock(*this, true);
    const Bump bare = RunIntoABlock(*this, false);
    EXPECT_EQ(bare.staggers, 0);
    EXPECT_EQ(shown.bodyZ, bare.bodyZ);
}

// A speed pad plays the hit feedback too, but nothing hurt: the runner neither staggers nor flashes.
TEST_F(RunnerLooks, ASpeedPadNeitherStaggersNorFlashes) {
    Load();
    Place(Corvane::Core::Templates::SpeedModifier, {0.0f, 0.0f, 4.0f});
    Frames(30);
    player().ChangeState("Move");
    bool flashed = false;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        flashed = flashed || player().GetComponent<platform::RendererFlash>()->IsFlashing();
    }
    EXPECT_GT(z(), 8.0f);  // ran over the pad
    EXPECT_FALSE(flashed);
    EXPECT_EQ(player().GetComponent<RunnerAnimation>()->staggers(), 0);
}

}  // namespace
}  // namespace runtest
