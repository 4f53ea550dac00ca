// Pads, obstacles and money placed by a level file, under the running player.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gates/obstacle_controller.h"
#include "gates/speed_modifier.h"
#include "level/level_data.h"
#include "level/level_editor.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using LevelFile = RunFixture;
using Corvane::Tools::LevelEditor::LevelData;

TEST_F(LevelFile, PlacedPadSlowsTheRunOnlyWhileOnItsFootprint) {
    Load();
    std::ifstream in(RUNSHOT_FIXTURES "/run_pads_level.json");
    std::stringstream text;
    text << in.rdbuf();
    auto level = std::make_shared<LevelData>();
    ASSERT_TRUE(LevelData::Parse(text.str(), "run_pads_level.json", *level, &engine.templates()));
    auto& editor =
        scene().CreateGameObject("LevelEditor").AddComponent<Corvane::Tools::LevelEditor::LevelEditor>();
    editor.levelParent = scene().Find("Level")->transform();
    editor.SetLevelData(level);
    ASSERT_TRUE(editor.LoadData()) << editor.loadError();
    auto* pad = scene().FindObjectOfType<Corvane::SpeedModifier>();
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->Data.Multiplier, -2.0f);
    ASSERT_NE(scene().FindObjectOfType<Corvane::ObstacleController>(), nullptr);

    const int purse = data().Money();
    player().ChangeState("Move");
    const float base = player().baseSpeed;
    // The pad spans z 10 … 14; the runner's hull reaches 0.4 ahead of and behind its centre.
    while (z() < 16.0f) {
        Frames(1);
        const float front = z() + 0.4f, back = z() - 0.4f;
        if (front < 9.95f || back > 14.2f) {
            EXPECT_FLOAT_EQ(mover().moveSpeed, base) << z();
        } else if (front > 10.2f && back < 13.8f) {
            EXPECT_FLOAT_EQ(mover().moveSpeed, base * 0.5f) << z();
        }
    }
    EXPECT_GT(data().Money(), purse);  // the coin at z 6 was picked up on the way
}

}  // namespace
}  // namespace runtest
