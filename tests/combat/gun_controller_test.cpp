// The gun controller: which weapon each progress index equips, the fire rhythm and recoil, the
// equip and dequip steps, and where bullet hits are dispatched.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "combat/weapon_family.h"
#include "combat_fixture.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/tween_manager.h"
#include "platform/physics/collider.h"

namespace combat_test {
namespace {

using GunControllerTest = CombatFixture;

// Equips a controller by progress index or by weapon block, fires it, and checks the gun object,
// the model, the bullets in the scene and the hits that are passed on. A weapon has to be equipped
// before ShootEnable, and whatever influences equipping, such as the records, the game state or
// the weapon block flag, is set before GetWeapon. The player from the fixture is shared by the
// controllers in a test: its rates shape the fire rhythm and its value is added to the damage.
// Time passes only through Run, so a check right after a call sees its immediate effect.
TEST_F(GunControllerTest, WeaponIndexZeroAlwaysEquipsAFreshRevolver) {
    GunController& gc = MakeController();
    gc.GetWeapon(0);
    const Gun* first = gc.currentGun.get();
    ASSERT_NE(dynamic_cast<const Revolver*>(first), nullptr);
    ASSERT_TRUE(gc.currentGunGO);
    EXPECT_EQ(gc.currentGunGO->name(), "GunModel_Revolver");
    EXPECT_FLOAT_EQ(gc.DamagePower(), 1.0f);

    gc.GetWeapon(0);
    EXPECT_NE(gc.currentGun.get(), first);
    EXPECT_NE(dynamic_cast<const Revolver*>(gc.currentGun.get()), nullptr);
}

TEST_F(GunControllerTest, TheActiveIndexEquipsOnceAndTakesItsDamageEntry) {
    GunController& gc = MakeController();
    gc.GetWeapon(5);
    const Gun* shotgun = gc.currentGun.get();
    ASSERT_NE(dynamic_cast<const Shotgun_Basic*>(shotgun), nullptr);
    EXPECT_FLOAT_EQ(gc.DamagePower(), 8.0f);
    gc.GetWeapon(5);
    // Asking for the index that is already active keeps the same gun object, unlike index 0, which
    // builds a new one each time.
    EXPECT_EQ(gc.currentGun.get(), shotgun);
    EXPECT_EQ(gc.ActiveWeaponIndex(), 5);
}

TEST_F(GunControllerTest, EachIndexEquipsItsClassAndDamage) {
    // Default damage table: 1, 1.2, 2, 4, 6, 8, 9, 10, 12, 15, 16, 20, 22, 25.
    struct Case {
        int index;
        std::string model;
        float damage;
    };
    // The damage is the table entry at the index: 3 gives 4, 8 gives 12. An index outside the
    // table, above or below, ends up at the last weapon, so 20 and -1 both give the rocket
    // launcher with 25.
    const Case cases[] = {{3, "GunModel_M4A4", 4.0f},
                          {8, "GunModel_AK47", 12.0f},
                          {12, "GunModel_Awm", 22.0f},
                          {13, "GunModel_RocketLauncher", 25.0f},
                          {20, "GunModel_RocketLauncher", 25.0f},
                          {-1, "GunModel_RocketLauncher", 25.0f}};
    for (const Case& c : cases) {
        GunController& gc = MakeController();
        gc.GetWeapon(c.index);
        ASSERT_TRUE(gc.currentGunGO) << c.index;
        EXPECT_EQ(gc.currentGunGO->name(), c.model) << c.index;
        EXPECT_FLOAT_EQ(gc.DamagePower(), c.damage) << c.index;
    }
}

TEST_F(GunControllerTest, WeaponBlockWeaponIgnoresTheActiveIndex) {
    GunController& gc = MakeController();
    // A value that is not a listed weapon falls back to the rocket launcher, as an index out of
    // range does. The active index stays 0, so progress is not touched by a weapon block.
    gc.SetWeaponBlockWeapon(static_cast<Weapons>(40));
    EXPECT_NE(dynamic_cast<const RocketLauncher*>(gc.currentGun.get()), nullptr);
    EXPECT_FLOAT_EQ(gc.DamagePower(), 25.0f);
    EXPECT_EQ(gc.ActiveWeaponIndex(), 0);
    gc.SetWeaponBlockWeapon(Weapons::AK_47);
    gc.SetWeaponBlockWeapon(Weapons::AK_47);
    EXPECT_NE(dynamic_cast<const AK47*>(gc.currentGun.get()), nullptr);
}

TEST_F(GunControllerTest, ShotsFollowTheCombinedRateAndTheRecoilHalvesIt) {
    struct Case {
        float gunRate, playerRate;
        float interval, halfPeriod;
    };
    // The interval is one over the product of both rates: 2 * 1.5 gives a third of a second and a
    // recoil half of a sixth. In the second case 2.5 * 2 gives 0.2 s, but the recoil half is 0.15
    // and not 0.1, so it does not shrink all the way with a fast rate.
    const Case cases[] = {{2.0f, 1.5f, 1.0f / 3.0f, 1.0f / 6.0f}, {2.5f, 2.0f, 0.2f, 0.15f}};
    for (const Case& c : cases) {
        GunController& gc = MakeController();
        // All fourteen records are replaced before equipping, so the test's rate applies whichever
        // record the index picks.
        gc.gunDatas.assign(14, Record(c.gunRate, 10.0f));
        player->fireRate = c.playerRate;
        // A long range keeps the bullets in the scene. BulletCount sees only those that still
        // exist, so an expired one would look like a missed shot.
        player->fireRange = 10.0f;
        gc.GetWeapon(0);
        // Bullets of the previous case may still be flying, so counts are taken relative to this
        // number.
        const int before = BulletCount();
        gc.ShootEnable();
        EXPECT_EQ(BulletCount(), before + 1) << "the first shot fires at once";
        EXPECT_NEAR(gc.ShotInterval(), c.interval, 1e-5f);
        EXPECT_NEAR(gc.RecoilAnimation().Duration(), c.halfPeriod, 1e-5f);
        // Over three intervals (and a little) three more shots follow.
        Run(3.0f * c.interval + 0.05f);
        // With an interval of a third, shots come at 0, 0.33, 0.67 and 1.0 s, which makes four.
        // The extra 0.05 s keeps the last one from depending on rounding.
        EXPECT_EQ(BulletCount(), before + 4);
        gc.ShootDisable();
        EXPECT_FALSE(gc.IsShooting());
        Run(1.0f);
        EXPECT_EQ(BulletCount(), before + 4);
        // The recoil is over and the model back at rest.
        EXPECT_FALSE(gc.RecoilAnimation().IsActive());
        EXPECT_EQ(gc.currentGunGO->transform().localPosition(), glm::vec3(0.0f));
        scene.DestroyImmediate(gc.gameObject());
    }
}

TEST_F(GunControllerTest, ShootDisableBeforeAnyShotChangesNothing) {
    GunController& gc = MakeController();
    gc.GetWeapon(0);
    // The model is moved off its rest position on purpose. Stopping after real shots puts it back
    // at zero, so a reset here would show.
    gc.currentGunGO->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    gc.ShootDisable();
    EXPECT_EQ(gc.currentGunGO->transform().localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(gc.IsShooting());
}

TEST_F(GunControllerTest, EquipFlourishOnlyDuringPlayOnThePlayersGun) {
    struct Case {
        int index;
        bool playing;
        bool weaponBlock;
        bool flourish;
    };
    // The flourish needs all three: play under way, no weapon block, and an index other than 0.
    // The last three cases each break one of them.
    const Case cases[] = {
        {3, true, false, true}, {3, false, false, false}, {3, true, true, false}, {0, true, false, false}};
    for (const Case& c : cases) {
        data->SetGameState(c.playing ? Corvane::Core::GameStates::OnGame
                                     : Corvane::Core::GameStates::PreGame);
        GunController& gc = MakeController();
        gc.isWeaponBlock = c.weaponBlock;
        gc.GetWeapon(c.index);
        platform::Transform& visible = *gc.currentGunGO->transform().GetChild(0);
        // Read before any frame has run: the flourish starts the model at scale 0, while without
        // it the model has its size at once.
        const float s = visible.localScale().x;
        EXPECT_EQ(gc.upgradePS->IsPlaying(), c.flourish) << c.index << c.playing << c.weaponBlock;
        EXPECT_EQ(s == 0.0f, c.flourish) << c.index << c.playing << c.weaponBlock;
        Run(0.6f);
        EXPECT_GT(visible.localScale().x, 0.5f);
    }
}

TEST_F(GunControllerTest, AWeaponChangeMovesTheSpawnPointAndShrinksTheOldModelAway) {
    GunController& gc = MakeController();
    gc.GetWeapon(0);
    // The Ref follows the old model after the controller has moved on to the new one, and turns
    // false when it is destroyed.
    platform::Ref<platform::GameObject> oldModel = gc.currentGunGO;
    // The spawn point left the model for the spawn parent.
    EXPECT_EQ(gc.spawnParent->childCount(), 2);
    gc.GetWeapon(13);
    ASSERT_TRUE(oldModel);
    // Two steps around the 0.3 s shrink: at 0.2 s the old model must still be there, at 0.4 s it
    // must be gone.
    Run(0.2f);
    EXPECT_TRUE(oldModel);
    Run(0.2f);
    EXPECT_FALSE(oldModel) << "destroyed once the 0.3 s shrink is over";
    EXPECT_EQ(gc.spawnParent->childCount(), 2) << "the new model and its spawn point";

    const auto* rocket = dynamic_cast<const WeaponGun*>(gc.currentGun.get());
    ASSERT_NE(rocket, nullptr);
    gc.ShootEnable();
    std::vector<Bullet*> bullets = scene.FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u) << "one bullet per shot";
    EXPECT_EQ(bullets[0]->gameObject().name(), "Bullet_RocketLauncher");
    // Exact equality works because no frame has passed since the shot, so the bullet is still
    // where it was created.
    EXPECT_EQ(bullets[0]->transform().position(), rocket->projectileSpawnTR->position());
}

TEST_F(GunControllerTest, HitChecksRunInOrder) {
    struct Case {
        const char* tag;
        int layer;
        bool inGate;
        BulletHitKind kind;
    };
    // Tags are looked at before layers. A Multiplier outside a gate wins over its layer; inside a
    // gate the tag is skipped and the layer decides, giving StairGate on that layer and None on
    // BulletTarget. A FinishCapsule on the Enemy layer is still a capsule.
    const Case cases[] = {
        {Tags::Multiplier, Layers::StairGate, false, BulletHitKind::MultiplierGate},
        {Tags::Multiplier, Layers::StairGate, true, BulletHitKind::StairGate},
        {Tags::Multiplier, Layers::BulletTarget, true, BulletHitKind::None},
        {Tags::FinishCapsule, Layers::Enemy, false, BulletHitKind::FinishCapsule},
        {"Untagged", Layers::Enemy, false, BulletHitKind::Enemy},
        {"Untagged", Layers::StairGate, false, BulletHitKind::StairGate},
        {"Untagged", Layers::Block, false, BulletHitKind::Block},
        {"Untagged", Layers::Dead, false, BulletHitKind::None},
        {"Untagged", 0, false, BulletHitKind::None},
    };
    for (const Case& c : cases) {
        platform::GameObject& go = scene.CreateGameObject("Target");
        go.SetTag(c.tag);
        go.SetLayer(c.layer);
        EXPECT_EQ(GunController::ClassifyHit(go, c.inGate), c.kind)
            << c.tag << " " << c.layer << " " << c.inGate;
    }
}

TEST_F(GunControllerTest, HitsCarryDamageToTargetsAndValueToGates) {
    std::vector<std::string> calls;
    GunController& gc = MakeController();
    gc.GetWeapon(3);  // damage 4
    player->value = 2.0f;

    auto hitOn = [&](const char* tag, int layer, const char* label) {
        platform::GameObject& go = scene.CreateGameObject("Target");
        go.SetTag(tag);
        go.SetLayer(layer);
        // Without a label the object gets no recorder, which leaves a target that nothing on it
        // can answer for.
        if (label) RecordHits(go, calls, label);
        platform::RaycastHit hit;
        hit.collider = &go.AddComponent<platform::BoxCollider>();
        gc.BulletHit(hit);
    };
    hitOn("Untagged", Layers::Enemy, "enemy");
    hitOn(Tags::Multiplier, Layers::BulletTarget, "gate");
    hitOn(Tags::FinishCapsule, Layers::BulletTarget, "capsule");
    hitOn("Untagged", Layers::StairGate, "stair");
    hitOn("Untagged", Layers::Block, nullptr);  // a target kind with no receiver on it
    hitOn("Untagged", Layers::Block, "block");
    hitOn("Untagged", Layers::Dead, "dead block");
    // BulletHit reads this flag from the player, so from here on the Multiplier tag no longer
    // counts and the last hit must leave no entry.
    player->isEnterGate = true;
    hitOn(Tags::Multiplier, Layers::BulletTarget, "gate inside a gate");
    // Targets get damage 4 plus value 2, which is 6, while both kinds of gate get the value 2
    // alone. The block without a receiver, the dead block and the gate inside a gate are absent.
    EXPECT_EQ(calls, (std::vector<std::string>{"enemy 6.00", "gate 2.00", "capsule 6.00", "stair 2.00",
                                               "block 6.00"}));
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

TEST_F(GunControllerTest, AFiredBulletReportsToItsOwnController) {
    std::vector<std::string> blockHits;
    platform::GameObject& block = scene.CreateGameObject("Block");
    RecordHits(block, blockHits, "block");
    block.SetLayer(Layers::Block);
    // The block is 1 deep, so its near face is at z 5.5, and 6 wide and high, so a shot straight
    // ahead cannot miss it.
    block.transform().SetPosition({0.0f, 0.0f, 6.0f});
    block.AddComponent<platform::BoxCollider>().SetSize({6.0f, 6.0f, 1.0f});

    GunController& gc = MakeController();
    gc.GetWeapon(8);  // the AK, damage 12
    player->value = 0.5f;
    // Enabling fires one shot at once and disabling stops the rhythm, so exactly one bullet is in
    // the air: 12 damage plus 0.5 value gives a single hit of 12.50.
    gc.ShootEnable();
    gc.ShootDisable();
    Run(1.0f);
    EXPECT_EQ(blockHits, (std::vector<std::string>{"block 12.50"}));
    // The controller is gone: a bullet still in flight reports to no one.
    gc.ShootEnable();
    // The bullet outlives its controller and still reaches the block, but the number of recorded
    // hits must stay at one.
    scene.DestroyImmediate(gc.gameObject());
    Run(1.0f);
    EXPECT_EQ(blockHits.size(), 1u);
}

}  // namespace
}  // namespace combat_test
