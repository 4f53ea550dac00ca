// The level templates' reference, made from the code, and the packaged levels it checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/game_content.h"
#include "content/level_catalog.h"
#include "content/scene_records.h"
#include "fixtures/test_backends.h"
#include "level/level_checker.h"
#include "level/template_reference.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/io/resources.h"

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
        platform::Scene scratch(engine.services());
        scratch.AddModule<content::SceneRecords>(content::RegisterGameContent(engine));
        reference = DescribeLevelTemplates(content::LevelTemplateCatalog(), scratch);
    }
};

TEST_F(ReferenceFixture, EveryTemplateIsBuiltAndEveryParameterDescribed) {
    ASSERT_FALSE(reference.empty());
    for (const TemplateReference& t : reference) {
        SCOPED_TRACE(t.info.name);
        EXPECT_TRUE(t.built);
        EXPECT_TRUE(t.problems.empty()) << t.problems.front();
        EXPECT_FALSE(t.info.effect.empty());
        EXPECT_GT(t.footprint.size().x, 0.1f);
    }
    // Measured, not written: a block is about 1.2 on a side and rests on the track.
    const auto block = std::find_if(reference.begin(), reference.end(),
                                    [](const TemplateReference& t) { return t.info.name == "LevelBlock"; });
    ASSERT_NE(block, reference.end());
    EXPECT_NEAR(block->footprint.size().x, 1.2f, 0.1f);
    EXPECT_NEAR(block->footprint.min().y, 0.0f, 0.05f);
    ASSERT_NE(block->FindParameter("health"), nullptr);
    EXPECT_EQ(block->FindParameter("health")->type, "number");
    EXPECT_EQ(block->FindParameter("myColor")->type, "enum");
}

TEST_F(ReferenceFixture, DocsPageIsInStepWithTheCode) {
    std::ifstream in(std::string(RUNSHOT_ROOT) + "/docs/templates.md");
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_EQ(page.str(), TemplateReferenceMarkdown(reference))
        << "docs/templates.md is out of date: run build/runshot_levelcheck --templates > docs/templates.md";
}

TEST_F(ReferenceFixture, PackagedLevelsCheckClean) {
    const LevelChecker checker(reference, &engine.templates());
    platform::Resources levels(std::string(RUNSHOT_ASSETS) + "/Levels");
    const auto names = levels.List("");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        for (const LevelDiagnostic& d : checker.Check(*levels.ReadText(name).text))
            ADD_FAILURE() << d.ToString(name);
    }
}

}  // namespace
