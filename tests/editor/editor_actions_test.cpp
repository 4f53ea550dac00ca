// What the editor window's controls do to the level: each is one command of the session (one
// undo step), places land on the half-metre grid, the selection follows the change, and the
// checker's messages are kept per object after every change.
#include "editor/editor_actions.h"

#include <gtest/gtest.h>

#include "content/game_content.h"
#include "editor/game_template_reference.h"
#include "fixtures/test_backends.h"
#include "platform/engine/engine.h"

namespace {

struct ActionsFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    std::unique_ptr<editor::LevelEditSession> session;
    std::unique_ptr<editor::EditorActions> actions;

    void SetUp() override {
        const content::RegisteredContent registered = content::RegisterGameContent(engine);
        session = std::make_unique<editor::LevelEditSession>(
            editor::DescribeGameTemplates(engine, registered), &engine.templates());
        actions = std::make_unique<editor::EditorActions>(*session);
    }
};

TEST_F(ActionsFixture, AClickPlacesOnTheGridAndADragIsOneMove) {
    ASSERT_TRUE(actions->PlaceAt("Finish", 80.0f, 0.0f).ok());
    ASSERT_TRUE(actions->PlaceAt("LevelBlock", 10.26f, -1.4f).ok());
    ASSERT_EQ(actions->selected(), 1u);
    editor::PlacedObject o = actions->Object(1);
    EXPECT_EQ(o.templateName, "LevelBlock");
    EXPECT_EQ(o.z, 10.5f);
    EXPECT_EQ(o.x, -1.5f);
    const std::string placed = session->Text();

    // A press and release without moving is no change: undo then takes the placing back.
    ASSERT_TRUE(actions->DragSelectedBy(0.2f, -0.1f).ok());
    EXPECT_EQ(session->Text(), placed);
    ASSERT_TRUE(actions->DragSelectedBy(4.3f, 1.9f).ok());
    o = actions->Object(1);
    EXPECT_EQ(o.z, 15.0f);
    EXPECT_EQ(o.x, 0.5f);
    EXPECT_EQ(actions->selected(), 1u);
    ASSERT_TRUE(actions->Undo().ok());
    EXPECT_EQ(session->Text(), placed);

    // An object off the grid (a row's lane at x 1.65) dragged along the track keeps its lane.
    ASSERT_TRUE(session->Move(1, 20.0f, 1.65f).ok());
    ASSERT_TRUE(actions->DragSelectedBy(3.1f, 0.2f).ok());
    o = actions->Object(1);
    EXPECT_EQ(o.z, 23.0f);
    EXPECT_EQ(o.x, 1.65f);
    ASSERT_TRUE(actions->Undo().ok());
    ASSERT_TRUE(actions->Undo().ok());
    EXPECT_EQ(session->Text(), placed);
    ASSERT_TRUE(actions->Undo().ok());
    EXPECT_EQ(session->size(), 1u);
    // The selection named an object that undo took away.
    EXPECT_FALSE(actions->selected());
}

TEST_F(ActionsFixture, DuplicateScaleSetAndDeleteActOnTheSelectedObject) {
    ASSERT_TRUE(actions->PlaceAt("LevelBlock", 10.0f, 1.5f).ok());
    ASSERT_TRUE(actions->SetSelected("health", "25").ok());
    ASSERT_TRUE(actions->ScaleSelected(1.5f).ok());
    const std::string before = session->Text();
    ASSERT_TRUE(actions->DuplicateSelected().ok());
    ASSERT_EQ(actions->selected(), 1u);
    const editor::PlacedObject original = actions->Object(0), copy = actions->Object(1);
    EXPECT_EQ(copy.templateName, original.templateName);
    EXPECT_EQ(copy.z, original.z + editor::EditorActions::kDuplicateStep);
    EXPECT_EQ(copy.x, original.x);
    EXPECT_EQ(copy.scale, 1.5f);
    EXPECT_EQ(copy.parameters, original.parameters);
    EXPECT_EQ(copy.parameters["health"], 25.0);
    ASSERT_TRUE(actions->Undo().ok());
    EXPECT_EQ(session->Text(), before);

    actions->Select(0);
    ASSERT_TRUE(actions->DeleteSelected().ok());
    EXPECT_EQ(session->size(), 0u);
    EXPECT_FALSE(actions->selected());
    // Nothing selected: the object commands say so and change nothing.
    const std::string empty = session->Text();
    for (const editor::EditResult& r :
         {actions->DuplicateSelected(), actions->DeleteSelected(), actions->ScaleSelected(2.0f),
          actions->SetSelected("health", "3"), actions->DragSelectedBy(3.0f, 0.0f)})
        EXPECT_EQ(r.error, "nothing selected");
    EXPECT_EQ(session->Text(), empty);
    // A refused value says why, as the script's command does.
    ASSERT_TRUE(actions->Undo().ok());
    actions->Select(0);
    EXPECT_FALSE(actions->ScaleSelected(0.0f).ok());
}

TEST_F(ActionsFixture, TheCheckersMessagesFollowEachChangeToTheObjectTheyName) {
    ASSERT_TRUE(actions->PlaceAt("Finish", 80.0f, 0.0f).ok());
    EXPECT_TRUE(actions->diagnostics().empty());
    ASSERT_TRUE(actions->PlaceAt("LevelBlock", 100.0f, 0.0f).ok());  // past the finish
    EXPECT_FALSE(actions->DiagnosticsOf(1).empty());
    EXPECT_TRUE(actions->DiagnosticsOf(0).empty());
    ASSERT_TRUE(actions->DragSelectedBy(-60.0f, 0.0f).ok());
    EXPECT_TRUE(actions->diagnostics().empty());
    ASSERT_TRUE(actions->Undo().ok());
    EXPECT_FALSE(actions->DiagnosticsOf(1).empty());

    struct Case {
        const char* where;
        std::optional<std::size_t> index;
    };
    for (const Case& c : std::vector<Case>{{"levelObjects[3] (Enemy).ParametersJSON.HP", 3u},
                                           {"levelObjects[12]", 12u},
                                           {"", std::nullopt},
                                           {"levelObjects", std::nullopt},
                                           {"levelObjects[x]", std::nullopt}}) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(editor::EditorActions::IndexNamed(c.where), c.index);
    }
}

}  // namespace
