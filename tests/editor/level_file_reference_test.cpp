// docs/levels.md, made from the code and the data files: in step with them, and its example a
// level the checker passes.
#include "level/level_file_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/game_content.h"
#include "editor/game_template_reference.h"
#include "fixtures/test_backends.h"
#include "level/level_checker.h"
#include "platform/engine/engine.h"

namespace {

using namespace Corvane::Tools::LevelEditor;

struct PageFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    content::RegisteredContent registered = content::RegisterGameContent(engine);
    std::vector<TemplateReference> reference = editor::DescribeGameTemplates(engine, registered);
};

TEST_F(PageFixture, DocsPageIsInStepWithTheCode) {
    std::ifstream in(std::string(RUNSHOT_ROOT) + "/docs/levels.md");
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_EQ(page.str(), LevelFileReferenceMarkdown(
                              reference, editor::GameLevelFileFacts(*registered.records, reference)))
        << "docs/levels.md is out of date: run build/runshot_levelcheck --level-files > docs/levels.md";
}

TEST_F(PageFixture, TheExampleChecksCleanAndHoldsEveryMember) {
    const std::string example = ExampleLevel(reference);
    const std::vector<LevelDiagnostic> found = LevelChecker(reference, &engine.templates()).Check(example);
    EXPECT_TRUE(found.empty()) << found.front().ToString("example");
    for (const char* member : {"levelObjects", "Object", "ActiveSelf", "ParametersJSON", "RootTransfrom",
                               "LocalPosition", "LocalRotation", "LocalScale"})
        EXPECT_NE(example.find(std::string("\"") + member + "\""), std::string::npos) << member;
}

// The page's stairs: bullets reach speed × range ahead, and the gun fires until the runner
// passes the gate; never more than a gate holds.
TEST(StairsPerGun, CountsTheShotsWhileTheGateIsInReach) {
    const LevelFileFacts::Weapon revolver{"REVOLVER", 2.0f, 22.0f};
    EXPECT_EQ(StairsPerGun(revolver, 1.0f, 1.0f, 8.0f, 16), 5.0f);   // 2/s for 22/8 = 2.75 s
    EXPECT_EQ(StairsPerGun(revolver, 2.0f, 1.0f, 8.0f, 16), 11.0f);  // twice as many shots
    EXPECT_EQ(StairsPerGun(revolver, 1.0f, 3.0f, 8.0f, 16), 16.0f);  // 16.5 held to 16
    EXPECT_EQ(StairsPerGun(revolver, 1.0f, 1.0f, 0.0f, 16), 0.0f);
}

}  // namespace
