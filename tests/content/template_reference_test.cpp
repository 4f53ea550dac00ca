// The level templates' reference, made from the code, and the packaged levels it checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/game_content.h"
#include "content/scene_records.h"
#include "core/names.h"
#include "fixtures/test_backends.h"
#include "gates/obstacle_controller.h"
#include "level/level_checker.h"
#include "level/level_template_catalog.h"
#include "level/template_reference.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/io/resources.h"
#include "platform/physics/collider.h"

namespace {

using namespace Corvane::Tools::LevelEditor;

struct ReferenceFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    std::vector<TemplateReference> reference;

    void SetUp() override {
        const content::RegisteredContent registered = content::RegisterGameContent(engine);
        platform::Scene scratch(engine.services());
        scratch.AddModule<content::SceneRecords>(registered.records);
        reference = DescribeLevelTemplates(*registered.catalog, scratch);
    }
};

TEST_F(ReferenceFixture, EveryTemplateIsBuiltAndEveryParameterDescribed) {
    ASSERT_FALSE(reference.empty());
    for (const TemplateReference& t : reference) {
        SCOPED_TRACE(t.record.name);
        EXPECT_TRUE(t.built);
        EXPECT_TRUE(t.problems.empty()) << t.problems.front();
        EXPECT_FALSE(t.record.effect.empty());
        EXPECT_GT(t.measured.size().x, 0.1f);
    }
    // Measured, not written: a block is about 1.2 on a side and rests on the track.
    const auto block = std::find_if(reference.begin(), reference.end(),
                                    [](const TemplateReference& t) { return t.record.name == "LevelBlock"; });
    ASSERT_NE(block, reference.end());
    EXPECT_NEAR(block->measured.size().x, 1.2f, 0.1f);
    EXPECT_NEAR(block->measured.min().y, 0.0f, 0.05f);
    ASSERT_NE(block->FindParameter("health"), nullptr);
    EXPECT_EQ(block->FindParameter("health")->type, "number");
    EXPECT_EQ(block->FindParameter("myColor")->type, "enum");
}

// The built-in player steers round an obstacle by the room its record declares: every part of it
// that touches the runner must lie within that room, wherever its moving parts go.
TEST_F(ReferenceFixture, AnObstaclesRoomHoldsEverythingOfItThatTouches) {
    platform::Scene scratch(engine.services());
    int obstacles = 0;
    for (const TemplateReference& t : reference) {
        SCOPED_TRACE(t.record.name);
        platform::GameObject* go = scratch.Instantiate(t.record.name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        if (go->GetComponent<Corvane::ObstacleController>()) {
            ++obstacles;
            const LevelFootprint& room = t.record.footprint;
            ASSERT_TRUE(room.declared());
            for (auto* c : go->GetComponentsInChildren<platform::Collider>(true)) {
                if (!c->gameObject().CompareTag(Corvane::Core::Tags::Obstacle)) continue;
                const platform::Bounds b = c->bounds();
                // Turning parts sweep a round room: what they carry reaches no further than its radius.
                const float across = room.round ? room.halfWidth : room.reach();
                const float along = room.round ? room.halfWidth : room.halfDepth;
                EXPECT_LE(std::max(-b.min().x, b.max().x), across + 1e-4f) << c->gameObject().name();
                EXPECT_LE(std::max(-b.min().z, b.max().z), along + 1e-4f) << c->gameObject().name();
            }
        }
        scratch.DestroyImmediate(*go);
    }
    EXPECT_GE(obstacles, 4);
}

TEST_F(ReferenceFixture, DocsPageIsInStepWithTheCode) {
    std::ifstream in(std::string(RUNSHOT_ROOT) + "/docs/templates.md");
    std::stringstream page;
    // The page is compared as a whole, character by character. A file that cannot be opened reads
    // as empty text and so fails the comparison instead of skipping it.
    page << in.rdbuf();
    EXPECT_EQ(page.str(), TemplateReferenceMarkdown(reference))
        << "docs/templates.md is out of date: run build/runshot_levelcheck --templates > docs/templates.md";
}

// Every packaged level checks clean: no error and no warning.
TEST_F(ReferenceFixture, PackagedLevelsCheckClean) {
    const LevelChecker checker(reference, &engine.templates());
    platform::Resources levels(std::string(RUNSHOT_ASSETS) + "/Levels");
    const auto names = levels.List("");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        for (const LevelDiagnostic& d : checker.Check(*levels.ReadText(name).text)) ADD_FAILURE() << d.ToString(name);
}

}  // namespace
