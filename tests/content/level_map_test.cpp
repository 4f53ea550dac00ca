// The level map (--map) laid out on a small level of known objects: columns on one page, a label
// per object with its key value, lanes and capacities, a line from each stair gate to its machine,
// what moves drawn where it goes, the finish a marker, and no UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "content/level_map.h"
#include "fixtures/test_backends.h"
#include "gates/side_slide.h"
#include "level/level_editor.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"

namespace {

namespace fs = std::filesystem;

std::string Placed(const std::string& name, float x, float z, const std::string& parameters = "{}") {
    return nlohmann::json{{"Object", name},
                          {"ParametersJSON", parameters},
                          {"RootTransfrom", {{"LocalPosition", {{"x", x}, {"y", 0}, {"z", z}}}}}}
        .dump();
}

struct LevelMapFixture : ::testing::Test {
    // One folder a test: ctest runs them side by side.
    fs::path dir =
        fs::path(::testing::TempDir()) /
        (std::string("runshot_level_map_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    content::LevelMapView view;

    void SetUp() override {
        Build({
            Placed("StairSequence", 0.0f, 120.0f, R"({"machineID": 2})"),  // the first of number 2
            Placed("StairGate", -1.65f, 20.0f, R"({"machineID": 2})"),
            Placed("StairGate", 1.65f, 40.0f, R"({"machineID": 2, "isRightMove": true})"),
            Placed(
                "StairSequence", 0.0f, 70.0f,
                R"({"machineID": 2, "mySequenceType": 1, "numberBasicCapacity": 4, "numberMidCapacity": 9})"),
            Placed("MultiplierGate", 0.0f, 90.0f, R"({"Type": 1, "Range": 7})"),
            Placed(
                "Enemy", 0.0f, 100.0f,
                R"({"HP": 3, "isMove": true, "isBezierMove": true, "splinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                       {"position": {"x": 2, "y": 0, "z": 5}}]})"),
            Placed("Finish", 0.0f, 150.0f),
            Placed("StairSequence", 0.0f, 10.0f, R"({"machineID": 2})"),  // the last, behind the gates
            // A row of coins closer together than their labels.
            Placed("Money", 0.0f, 30.0f),
            Placed("Money", 1.0f, 30.5f),
            Placed("Money", -1.0f, 31.0f),
            Placed("Money", 0.0f, 31.5f),
            Placed("Money", 1.0f, 32.0f),
            Placed("Money", -1.0f, 32.5f),
        });
    }

    void Build(const std::vector<std::string>& objects) {
        fs::create_directories(dir);
        std::string text = "{\"levelObjects\": [";
        for (const std::string& o : objects)
            text += (&o == &objects.front() ? "" : ", ") + o;
        std::ofstream(dir / "Level 0.json") << text << "]}";
        content::GameOptions options;
        options.levelsDir = dir;
        options.level = 0;
        content::RegisterGameContent(engine, options);
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0 / 60);
        view = content::PrepareLevelMap(engine.scene());
    }

    platform::GameObject* Find(const std::string& name) { return engine.scene().Find(name); }
    std::string TextOf(const std::string& name) {
        platform::GameObject* go = Find(name);
        return go && go->GetComponent<platform::TextMesh>() ? go->GetComponent<platform::TextMesh>()->text
                                                            : "";
    }
    // Everything drawn under one name, from above.
    struct Box {
        glm::vec3 lo{1e9f}, hi{-1e9f};
        glm::vec3 min() const { return lo; }
        glm::vec3 max() const { return hi; }
    };
    Box BoundsOf(const std::string& name) {
        Box all;
        for (platform::Transform* t : Find("MapGrid")->transform().children())
            if (t->gameObject().name() == name) {
                const platform::Bounds b = t->gameObject().GetComponent<platform::MeshRenderer>()->bounds();
                all.lo = glm::min(all.lo, b.min());
                all.hi = glm::max(all.hi, b.max());
            }
        EXPECT_LE(all.lo.x, all.hi.x) << "nothing drawn as " << name;
        return all;
    }
};

TEST_F(LevelMapFixture, LaysTheTrackOutInColumnsOnOnePageWithTheFinishAsAMarker) {
    // 150 m of track and a few metres of the finish row: three columns of about 52 m.
    EXPECT_EQ(view.columns, 3);
    EXPECT_NEAR(view.columnLength, 52.0f, 1.0f);
    EXPECT_LE(view.zMax, 155.0f) << "the finish row is shown only where it starts";
    EXPECT_LE(view.size.x, 2000);
    EXPECT_LE(view.size.y, 2000);

    // One camera per column, side by side on the page, each seeing the next stretch of the run.
    std::vector<platform::Camera*> cameras;
    for (auto* c : engine.scene().FindObjectsOfType<platform::Camera>())
        if (c->enabled() && c->orthographic) cameras.push_back(c);
    ASSERT_EQ(cameras.size(), 3u);
    std::sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->rect.x < b->rect.x; });
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(cameras[k]->rect.x, k / 3.0f, 1e-5f);
        EXPECT_NEAR(cameras[k]->rect.z, 1 / 3.0f, 1e-5f);
        const float centre = cameras[k]->transform().position().z;
        EXPECT_LE(centre - cameras[k]->orthographicSize, view.zMin + k * view.columnLength);
        EXPECT_GE(centre + cameras[k]->orthographicSize, view.zMin + (k + 1) * view.columnLength);
    }

    // No UI and none of the runner's own texts: only the level's and the map's.
    for (auto* canvas : engine.scene().FindObjectsOfType<platform::Canvas>())
        EXPECT_FALSE(canvas->gameObject().activeInHierarchy()) << canvas->gameObject().name();
    auto* editor = engine.scene().FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true);
    ASSERT_NE(editor, nullptr);
    for (auto* text : engine.scene().FindObjectsOfType<platform::TextMesh>()) {
        if (!text->enabled()) continue;
        EXPECT_TRUE(text->transform().IsChildOf(*editor->levelParent.get()) ||
                    text->transform().IsChildOf(Find("MapGrid")->transform()))
            << text->gameObject().name() << " \"" << text->text << "\"";
    }
}

TEST_F(LevelMapFixture, LabelsEveryObjectReadablyWithItsKeyValue) {
    const std::pair<int, std::string> labels[] = {
        {0, "0 StairSequence\nmachine 2"},
        {1, "1 StairGate\nto machine 2"},
        {2, "2 StairGate\nto machine 2"},
        {3, "3 StairSequence\nmachine 2"},
        {4, "4 MultiplierGate\nRANGE 7"},
        {5, "5 Enemy\nHP 3"},
        {6, "6 Finish"},
        {7, "7 StairSequence\nmachine 2"},
    };
    for (const auto& [index, text] : labels) {
        SCOPED_TRACE(index);
        platform::GameObject* label = Find("MapLabel " + std::to_string(index));
        ASSERT_NE(label, nullptr);
        const auto* mesh = label->GetComponent<platform::TextMesh>();
        EXPECT_EQ(mesh->text, text);
        // Its first character, a digit, is at least 12 pixels tall on the page.
        ASSERT_FALSE(mesh->glyphs().empty());
        const auto& digit = mesh->glyphs().front();
        EXPECT_GE((digit.max.y - digit.min.y) * view.pixelsPerMetre, 12.0f);
    }
    // The coins' labels stand apart, in the coins' order, round the middle of the row.
    float below = -1e9f, sum = 0.0f;
    for (int index = 8; index <= 13; ++index) {
        SCOPED_TRACE(index);
        const auto* mesh = Find("MapLabel " + std::to_string(index))->GetComponent<platform::TextMesh>();
        const float z = mesh->transform().position().z, half = mesh->size().y * 0.5f;
        EXPECT_GE(z - half, below - 1e-3f) << "overlaps the label before";
        below = z + half;
        sum += z;
    }
    EXPECT_NEAR(sum / 6, 31.25f, 0.3f);

    // The z labels every 5 m are as readable.
    const auto* z = Find("MapZ 50")->GetComponent<platform::TextMesh>();
    EXPECT_GE((z->glyphs().front().max.y - z->glyphs().front().min.y) * view.pixelsPerMetre, 12.0f);
    EXPECT_EQ(Find("MapZ 52"), nullptr);
}

TEST_F(LevelMapFixture, DrawsLanesLinksAndMotion) {
    // The second machine has the MID layout: two lanes with the capacities its file gives; the
    // first one lane with the default.
    EXPECT_EQ(TextOf("MapCapacity 3 0"), "4");
    EXPECT_EQ(TextOf("MapCapacity 3 1"), "9");
    EXPECT_EQ(Find("MapLane 3 2"), nullptr);
    EXPECT_EQ(TextOf("MapCapacity 0 0"), "10");
    EXPECT_EQ(Find("MapLane 0 1"), nullptr);
    EXPECT_LT(BoundsOf("MapLane 3 0").max().x, BoundsOf("MapLane 3 1").min().x);

    // Each stair gate is joined to the machine its stairs go to: the last of its number in the
    // level, as the run finds it, neither the first nor the nearest ahead.
    for (int gate : {1, 2}) {
        SCOPED_TRACE(gate);
        EXPECT_EQ(Find("MapLink " + std::to_string(gate) + " 0"), nullptr);
        EXPECT_EQ(Find("MapLink " + std::to_string(gate) + " 3"), nullptr);
        const Box link = BoundsOf("MapLink " + std::to_string(gate) + " 7");
        EXPECT_NEAR(link.min().z, 9.5f, 0.1f);
        EXPECT_NEAR(link.max().z, gate == 1 ? 20.0f : 40.0f, 0.1f);
    }

    // The sliding gate's slide across the track; the enemy's path to its last point.
    const Box slide = BoundsOf("MapMotion 2");
    EXPECT_LE(slide.min().x, Corvane::Gameplay::Gate::SideSlide::kLeftTurn);
    EXPECT_GE(slide.max().x, Corvane::Gameplay::Gate::SideSlide::kRightTurn);
    const Box path = BoundsOf("MapMotion 5");
    EXPECT_NEAR(path.min().z, 100.0f, 0.3f);
    EXPECT_NEAR(path.max().z, 105.0f, 0.3f);
    EXPECT_NEAR(path.max().x, 2.0f, 0.3f);
    for (int still : {0, 1, 3, 4})
        EXPECT_EQ(Find("MapMotion " + std::to_string(still)), nullptr) << still;
}

// A level that reaches absurdly far is cut to a page a renderer can hold.
struct FarLevelMap : LevelMapFixture {
    void SetUp() override { Build({Placed("Finish", 0.0f, 20.0f), Placed("Money", 0.0f, 1e7f)}); }
};

TEST_F(FarLevelMap, StopsAtAPageARendererHolds) {
    EXPECT_EQ(view.columns, 32);
    EXPECT_LE(view.size.x, 16384);
    EXPECT_NE(Find("MapLabel 1"), nullptr);
}

}  // namespace
