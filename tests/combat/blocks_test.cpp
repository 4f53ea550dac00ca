// Level and weapon blocks: health and death, the drops, colours, parameters, the slide and the
// player's contacts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/level_block.h"
#include "combat/weapon_block.h"
#include "combat_fixture.h"
#include "content/game_content.h"
#include "content/level_catalog.h"
#include "content/money_templates.h"
#include "content/palette.h"
#include "content/player_templates.h"
#include "fixtures/test_backends.h"
#include "level/run_log.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/motion/tween_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "player/move.h"

namespace combat_test {
namespace {

using Corvane::LevelBlock;
using Corvane::WeaponBlock;
using Corvane::Tools::LevelEditor::LoadParametersText;

// Distinct colours for the three block materials, so that the chosen entry shows.
const glm::vec4 kEntry[3] = {{0.1f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.2f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.3f, 1.0f}};

// The materials go in before a test makes its first block, because a block takes its colour from
// them in its first frame.
struct BlocksTest : CombatFixture {
    BlocksTest() {
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
        content::RegisterPlayerTemplates(engine.templates());
        content::RegisterMoneyTemplates(engine.templates());
        for (const glm::vec4& c : kEntry)
            data->levelBlocksMaterials.emplace_back("Lit", c);
    }

    // Sets the parameters before the block's first frame, so tests run a frame or more before they
    // read its text or colour. The reference belongs to the scene's object and is dead once that
    // object is destroyed.
    template <typename T>
    T& Make(const std::string& name, const glm::vec3& at, float health = 10.0f, int color = 0) {
        platform::GameObject* go = scene.Instantiate(name);
        EXPECT_NE(go, nullptr);
        go->transform().SetLocalPosition(at);
        T& b = *go->GetComponent<T>();
        b.Data.health = health;
        b.Data.myColor = static_cast<decltype(b.Data.myColor)>(color);
        return b;
    }

    // Dollars of earlier deaths stay in the scene, so a test with several deaths compares the
    // count before and after each one.
    int DollarCount() const {
        int n = 0;
        for (auto* c : scene.FindObjectsOfType<platform::SphereCollider>())
            if (c->gameObject().CompareTag(Tags::Money)) ++n;
        return n;
    }
};

// Each block starts at 10 and the rounded number decides: 10 - 9.6 = 0.4 shows 0 and is death,
// while 10 - 9.4 = 0.6 shows 1 and the block lives. A hit of 12 is more than there is, and the
// stored health stops at 0 rather than -2.
TEST_F(BlocksTest, DamageDecidesTheNumberShownAndDeathThenOneDollarAboveTheBlock) {
    struct Case {
        float damage;
        const char* shown;
        float stored;
        bool dies;
    };
    for (const Case& c :
         {Case{9.6f, "0", 0.4f, true}, Case{9.4f, "1", 0.6f, false}, Case{12.0f, "0", 0.0f, true}}) {
        SCOPED_TRACE(c.damage);
        LevelBlock& block = Make<LevelBlock>("LevelBlock", {1.0f, 0.0f, 20.0f});
        // This Ref turns false when the object is destroyed, so it can still be asked after the
        // frames in which a dead block goes. The plain reference can't.
        platform::Ref<platform::GameObject> go(block.gameObject());
        // Three frames at 1/60 s, enough for the block to start and write its number.
        Run(0.05f);
        EXPECT_EQ(block.healthText->text, "10");
        const int before = DollarCount();

        // Reached the way a bullet reaches it: as the target of the hit object.
        auto* target = block.gameObject().GetComponent<BulletTarget>();
        ASSERT_NE(target, nullptr);
        target->OnBulletHit(c.damage);
        EXPECT_EQ(block.healthText->text, c.shown);
        EXPECT_NEAR(block.HEALTH(), c.stored, 1e-4f);
        // The layer changes within the hit itself, before another frame runs.
        EXPECT_EQ(block.gameObject().layer(), c.dies ? Layers::Dead : Layers::Block);

        // 18 frames, by the end of which a dead block has dropped its dollar and is gone.
        Run(0.3f);
        EXPECT_EQ(static_cast<bool>(go), !c.dies);
        EXPECT_EQ(DollarCount() - before, c.dies ? 1 : 0);
        // A survivor is cleared away, since the next case puts its block in the same place.
        if (go) scene.DestroyImmediate(*go);
    }
    // The dollar of the last death: dropped from 1.8 above the block, small, and let go.
    platform::GameObject* dollar = nullptr;
    // Two dollars exist by now, from the first and third cases, and the loop keeps the last one
    // found. The height bounds below suit the newest: this test has no ground, so the older one
    // has been falling for longer.
    for (auto* c : scene.FindObjectsOfType<platform::SphereCollider>())
        if (c->gameObject().CompareTag(Tags::Money)) dollar = &c->gameObject();
    ASSERT_NE(dollar, nullptr);
    const glm::vec3 p = dollar->transform().position();
    EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z), glm::vec2(1.0f, 20.0f)), 0.0f, 1e-3f);
    EXPECT_LT(p.y, 1.8f);
    EXPECT_GT(p.y, 0.5f);
    EXPECT_NEAR(dollar->transform().localScale().x, 0.4f, 1e-5f);
    ASSERT_NE(dollar->GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_FALSE(dollar->GetComponent<platform::Rigidbody>()->isKinematic());
}

// One block dies here, so there is one dollar to find.
TEST_F(BlocksTest, ADroppedDollarFallsOntoTheTrackAndRestsThere) {
    // The runner's ground: its top is the track surface, y 0.
    platform::GameObject* ground = scene.Instantiate(Templates::Ground);
    ASSERT_NE(ground, nullptr);
    ground->transform().SetPosition({0.0f, -0.6f, 0.0f});
    LevelBlock& block = Make<LevelBlock>("LevelBlock", {1.0f, 0.0f, 20.0f});
    Run(0.05f);
    block.BulletHit(20.0f);
    Run(2.0f);
    platform::GameObject* dollar = nullptr;
    for (auto* c : scene.FindObjectsOfType<platform::SphereCollider>())
        if (c->gameObject().CompareTag(Tags::Money)) dollar = &c->gameObject();
    ASSERT_NE(dollar, nullptr);
    // The resting height may be off the surface by 0.05, but it must then hold to a thousandth.
    // Comparing with the height itself, not with 0, catches a dollar that creeps or jitters.
    const float restY = dollar->transform().position().y;
    EXPECT_NEAR(restY, 0.0f, 0.05f);
    Run(1.0f);
    EXPECT_NEAR(dollar->transform().position().y, restY, 1e-3f);
}

// No frame runs between the three hits, so the dying block is still there to be read after the
// last one.
TEST_F(BlocksTest, GunHitsReachBothKindsUntilTheyDie) {
    GunController& gc = MakeController();
    gc.GetWeapon(3);  // damage 4
    player->value = 2.0f;
    using Corvane::Tools::LevelEditor::RunLog;
    // The log has to be in the scene before the first kill, or that kill goes uncounted. Both
    // kinds share it, so the expected count is 1 after the first block and 2 after the second.
    RunLog* log = RunLog::Of(scene);
    if (!log) log = &scene.AddModule<RunLog>();
    int killed = 0;
    for (const char* name : {"LevelBlock", "WeaponBlock"}) {
        SCOPED_TRACE(name);
        platform::GameObject* go = scene.Instantiate(name);
        Run(0.05f);
        auto* block = go->GetComponent<Corvane::BlockBehaviour>();
        // Filled in by hand with the collider alone: no ray is cast, so the third hit is handed
        // over even though the block has left its layer.
        platform::RaycastHit hit;
        hit.collider = go->GetComponent<platform::BoxCollider>();
        gc.BulletHit(hit);
        EXPECT_EQ(block->healthText->text, "4");
        gc.BulletHit(hit);  // dies: off the block layer
        EXPECT_EQ(block->healthText->text, "0");
        gc.BulletHit(hit);
        EXPECT_EQ(block->healthText->text, "0");
        EXPECT_TRUE(block->IsDying());
        // Each kind counts once among the report's kills.
        EXPECT_EQ(log->kills(RunLog::Kill::Block), ++killed);
    }
}

// The entries are taken in reverse, colour 0 from entry 2 and colour 2 from entry 0. Colour 7 has
// no entry, so the block stays the green of its template.
TEST_F(BlocksTest, ColourPicksTheMaterialEntryOrKeepsTheAuthoredOne) {
    struct Case {
        int color;
        glm::vec4 expected;
    };
    for (const Case& c : {Case{0, kEntry[2]}, Case{1, kEntry[1]}, Case{2, kEntry[0]},
                          Case{7, content::Palette::BlockGreen}}) {
        SCOPED_TRACE(c.color);
        LevelBlock& block = Make<LevelBlock>("LevelBlock", {0.0f, 0.0f, 20.0f}, 10.0f, c.color);
        Run(0.02f);
        ASSERT_NE(block.CurrentBodyMesh(), nullptr);
        EXPECT_EQ(block.CurrentBodyMesh()->material().color, c.expected);
        // This is the colour a flash returns to, so it must follow the chosen material too.
        EXPECT_EQ(block.firstColor, c.expected);
        scene.DestroyImmediate(block.gameObject());
    }
}

// Health 50 keeps the block alive through both hits, so nothing of its death mixes with the flash.
TEST_F(BlocksTest, HitsCloserThanTargetTimerFlashTwiceButPunchOnce) {
    LevelBlock& block = Make<LevelBlock>("LevelBlock", {0.0f, 0.0f, 20.0f}, 50.0f, 1);
    // Half a second without hits takes the timer past its target, so that the first hit may punch;
    // the punch sets it back to 0.
    Run(0.5f);
    platform::Material& m = block.CurrentBodyMesh()->material();
    block.BulletHit(1.0f);
    EXPECT_FLOAT_EQ(block.timer, 0.0f);
    // Half a normal frame: the flash is under way and the timer has moved off 0, but is still
    // short of its target when the second hit comes.
    scene.Frame(1.0f / 120.0f);
    EXPECT_NE(m.color, block.firstColor);  // flashing towards white
    block.BulletHit(1.0f);
    EXPECT_EQ(m.color, block.firstColor);  // the second flash restarts from the body colour
    EXPECT_GT(block.timer, 0.0f);          // no second punch
    // One tween each is left, the first hit's punch and the second hit's flash. A count of 2 on
    // the material would mean that the flashes had piled up.
    EXPECT_EQ(platform::TweenManager::Of(scene).Kill(block.block->transform()), 1);
    EXPECT_EQ(platform::TweenManager::Of(scene).KillByKey(&m), 1);
    // With the tweens gone nothing drives the colour, so it has to stay where the second flash
    // began. Had that begun from the half-white colour, the block would keep the tint.
    Run(0.3f);
    EXPECT_EQ(m.color, block.firstColor);
}

// The amount is a speed in units per second: 1.7 + 2 x 0.05 reaches the edge at 1.8 and turns the
// block, and the next frame takes it back 2 x 0.1 to 1.6. The player stands at the origin, 20 from
// one block and 100 from the other.
TEST_F(BlocksTest, SlidingTurnsAtTheEdgesOnlyWhileThePlayerIsNear) {
    LevelBlock& near = Make<LevelBlock>("LevelBlock", {1.7f, 0.0f, 20.0f});
    near.Data.isRightMove = true;
    near.Data.moveAmaount = 2.0f;
    LevelBlock& far = Make<LevelBlock>("LevelBlock", {1.0f, 0.0f, 100.0f});
    far.Data.isRightMove = true;
    far.Data.moveAmaount = 2.0f;

    scene.Frame(0.05f);
    EXPECT_FLOAT_EQ(near.transform().localPosition().x, 1.8f);
    EXPECT_FALSE(near.IsMovingRight());
    scene.Frame(0.1f);
    EXPECT_NEAR(near.transform().localPosition().x, 1.6f, 1e-5f);
    // 15 seconds at speed 2 make 30 units of travel, about eight crossings between -1.8 and 1.8,
    // so both edges are met several times.
    for (int i = 0; i < 300; ++i) {
        scene.Frame(0.05f);
        ASSERT_LE(std::abs(near.transform().localPosition().x), 1.8f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(far.transform().localPosition().x, 1.0f);
}

TEST_F(BlocksTest, ParametersRoundTripAndBadTextKeepsThem) {
    LevelBlock& a = Make<LevelBlock>("LevelBlock", {0.0f, 0.0f, 20.0f}, 33.0f, 2);
    a.Data.isRightMove = true;
    a.Data.moveAmaount = 1.5f;
    const std::string json = a.SaveParameters();
    // The fields are written in a fixed order, and the colour as its number.
    EXPECT_LT(json.find("\"isRightMove\""), json.find("\"moveAmaount\""));
    EXPECT_LT(json.find("\"health\""), json.find("\"myColor\": 2"));

    // Starts out still, with health 10 and colour 0, so each value checked after the load must
    // have come from the text.
    LevelBlock& b = Make<LevelBlock>("LevelBlock", {0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(LoadParametersText(b, json));
    EXPECT_TRUE(b.Data.isRightMove);
    EXPECT_FLOAT_EQ(b.Data.moveAmaount, 1.5f);
    EXPECT_FLOAT_EQ(b.Data.health, 33.0f);
    EXPECT_EQ(b.Data.myColor, LevelBlock::MyColor::PURPLE);
    ASSERT_TRUE(LoadParametersText(b, R"({"health": 7})"));  // absent fields keep their values
    EXPECT_FLOAT_EQ(b.Data.health, 7.0f);
    EXPECT_TRUE(b.Data.isRightMove);
    {
        // The good field stands before the bad one, yet it must not be applied: a record loads
        // whole or not at all.
        const platform::JsonResult wrong =
            LoadParametersText(b, R"({"isRightMove": false, "health": "lots"})");
        EXPECT_EQ(wrong.error(), "health: expected a number, found \"lots\"");
        // A value of the right kind the record can't hold loads nothing either, with a warning.
        platform::LogCapture log;
        // 1e39 is a valid number but beyond a float's largest, about 3.4e38. Unlike the wrong
        // kind, this still reports success, so the warning is the one sign of it.
        EXPECT_TRUE(LoadParametersText(b, R"({"isRightMove": false, "health": 1e39})"));
        EXPECT_TRUE(log.Contains("health"));
    }
    EXPECT_FLOAT_EQ(b.Data.health, 7.0f);
    EXPECT_TRUE(b.Data.isRightMove);

    WeaponBlock& w = Make<WeaponBlock>("WeaponBlock", {0.0f, 0.0f, 20.0f});
    w.Data.myWeapon = Weapons::AK_47;
    const std::string wj = w.SaveParameters();
    EXPECT_NE(wj.find("\"myWeapon\": 8"), std::string::npos);
    // Changed before loading, so that the AK can only come back from the text.
    w.Data.myWeapon = Weapons::REVOLVER;
    ASSERT_TRUE(LoadParametersText(w, wj));
    EXPECT_EQ(w.Data.myWeapon, Weapons::AK_47);
}

TEST_F(BlocksTest, WeaponBlockDropsItsSpinningGunWhichBecomesTouchableLater) {
    platform::GameObject& level = scene.CreateGameObject("Level");
    // The dropped gun is hung under this parent. That is why the references to the gun and its
    // model below stay good after the block is destroyed.
    player->LevelParent = level;
    WeaponBlock& block = Make<WeaponBlock>("WeaponBlock", {0.0f, 0.0f, 20.0f}, 5.0f);
    block.Data.myWeapon = Weapons::M4A1;
    platform::Ref<platform::GameObject> go(block.gameObject());
    Run(0.1f);
    platform::Transform& gun = *block.GCParent;
    ASSERT_EQ(gun.childCount(), 3);  // authored child, gun model, spawn point
    platform::Transform* model = gun.GetChild(1);
    EXPECT_TRUE(block.GCRotateTween.IsPlaying());

    block.BulletHit(5.0f);
    EXPECT_EQ(block.gameObject().layer(), Layers::Dead);
    Run(0.15f);
    EXPECT_EQ(&gun.parent()->gameObject(), &level);
    // Still three, but not the same three: the spawn point has moved under the model and the hit
    // box holder has taken its place.
    ASSERT_EQ(gun.childCount(), 3);
    EXPECT_EQ(model->childCount(), 2);  // the spawn point rides with the model
    // Last, the hit box the gun takes along: two levels below the controller, as the finish
    // capsules look for it.
    platform::Transform* holder = gun.GetChild(2);
    ASSERT_TRUE(holder && holder->gameObject().activeSelf());
    ASSERT_EQ(holder->childCount(), 1);
    EXPECT_TRUE(holder->GetChild(0)->gameObject().CompareTag(Corvane::Core::Tags::Player));
    EXPECT_EQ(gun.gameObject().GetComponent<platform::Rigidbody>()->constraints(),
              platform::RigidbodyConstraints::None);
    // No box yet, so the gun can't be touched while the block is still there.
    EXPECT_EQ(gun.gameObject().GetComponent<platform::BoxCollider>(), nullptr);
    EXPECT_TRUE(go);

    Run(0.5f);
    EXPECT_FALSE(go);
    auto* box = gun.gameObject().GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center(), glm::vec3(0.0f, 0.2f, 0.0f));
    const glm::quat before = gun.localRotation();
    Run(0.5f);
    // The absolute value is taken because q and -q are the same rotation. A dot below 0.9999 means
    // a turn of more than about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(gun.localRotation(), before)), 0.9999f);  // still spinning
    EXPECT_EQ(DollarCount(), 0);
}

// Contacts are handed straight to the Move state, with no frames between. The block is switched
// off, not destroyed, so it can still be read after the third.
TEST_F(BlocksTest, ThirdPlayerContactSwitchesTheBlockOff) {
    using Corvane::Tools::States::PlayerControllerStates::Move;
    player->isCanColliderTrigger = true;
    for (const char* name : {"LevelBlock", "WeaponBlock"}) {
        SCOPED_TRACE(name);
        platform::GameObject* go = scene.Instantiate(name);
        Run(0.05f);
        auto& box = *go->GetComponent<platform::BoxCollider>();
        Move move(*player);
        auto* block = go->GetComponent<Corvane::BlockBehaviour>();
        for (int i = 1; i <= 3; ++i) {
            move.OnTriggerEnter(box);
            EXPECT_EQ(block->hitCount, i);
            EXPECT_EQ(go->activeSelf(), i < 3);
        }
    }
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

// The three colours and a weapon block in front of the start camera, rendered offscreen into
// blocks.png for a person to look at.
TEST(BlocksPicture, BlocksShowTheirPaletteColoursOnTheTrack) {
    platform::Engine engine([] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = kAssets;
        return c;
    }());
    content::RegisterGameContent(engine);
    engine.scenes().LoadSceneNow(1);
    platform::Scene& scene = engine.scene();
    // Set once the scene is loaded, so it can't be fetched any earlier.
    Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    ASSERT_NE(data, nullptr);
    // Listed purple first because blocks take the entries in reverse: colour 0 shows the last one,
    // green. They must be in place before the blocks' first frame.
    data->levelBlocksMaterials = {platform::Material("Lit", content::Palette::BlockPurple),
                                  platform::Material("Lit", content::Palette::BlockYellow),
                                  platform::Material("Lit", content::Palette::BlockGreen)};
    struct Placed {
        const char* name;
        float x;
        int color;
    };
    for (const Placed& p :
         {Placed{"LevelBlock", -2.0f, 0}, Placed{"WeaponBlock", 0.0f, 1}, Placed{"LevelBlock", 2.0f, 2}}) {
        platform::GameObject* go = scene.Instantiate(p.name);
        ASSERT_NE(go, nullptr);
        go->transform().SetLocalPosition({p.x, 0.0f, 9.0f});
        // Each object has one of the two block components, so one of these lookups finds nothing
        // and is skipped.
        if (auto* b = go->GetComponent<LevelBlock>())
            b->Data.myColor = static_cast<LevelBlock::MyColor>(p.color);
        if (auto* b = go->GetComponent<WeaponBlock>()) {
            b->Data.myColor = static_cast<Corvane::MyColor>(p.color);
            b->Data.myWeapon = Weapons::AK_47;
        }
    }
    for (int i = 0; i < 3; ++i)
        engine.RunHeadless(1.0f / 60, 1.0 / 60);

    const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/blocks.png";
    std::string error;
    ASSERT_TRUE(platform::RenderScreenshot(fixtures::NewGlRenderer, scene, 540, 960, path, &error)) << error;
    // Read back from the file, so the counts are of the picture a person will see.
    std::shared_ptr<platform::Texture> shot = platform::Texture::LoadPng(path);
    ASSERT_TRUE(shot);
    int counts[3] = {0, 0, 0};
    const glm::vec4 colours[3] = {content::Palette::BlockGreen, content::Palette::BlockYellow,
                                  content::Palette::BlockPurple};
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            const glm::vec4 p = shot->GetPixel(x, y);
            // Lighting shifts the colours, so a pixel counts when it lies within 0.12 of the
            // palette colour in RGB; alpha is left out.
            for (int k = 0; k < 3; ++k)
                counts[k] += glm::length(glm::vec3(p - colours[k])) < 0.12f;
        }
    // 300 of the picture's 518400 pixels is a low bar: it asks that each colour is plainly there,
    // not how large its block appears.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(counts[k], 300) << "pixels of block colour " << k;
}

}  // namespace
}  // namespace combat_test
