// The finish row: its slots and hit points, capsule hits and bursts, guns knocked away, the stop
// and the high score.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/gun_controller.h"
#include "content/level_catalog.h"
#include "content/level_templates.h"
#include "economy/finish_capsule.h"
#include "economy/finish_slot.h"
#include "economy/finish_slot_multiplier.h"
#include "platform/motion/tween_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"
#include "player/run_fixture.h"

namespace {

using Corvane::FinishCapsule;
using Corvane::FinishSlotMultiplier;
using Corvane::Tools::SP_Guns::GunController;

struct FinishRow : runtest::RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
        content::RegisterFinishSlotTemplate(engine.templates());
    }
    // The scene with a finish placed ahead of the runner, its row built.
    FinishSlotMultiplier& Build(float z = 40.0f) {
        Load();
        Place("Finish", {0.0f, 0.0f, z});
        Frames(1);
        return *FinishSlotMultiplier::instance;
    }
    FinishCapsule& Capsule(int slot, int index = 1) {
        return *FinishSlotMultiplier::instance->slots[static_cast<size_t>(slot)]
                    ->slotList[static_cast<size_t>(index)];
    }
    // The collider of the hit box two levels below a gun controller.
    static platform::Collider& HitBoxOf(GunController& gun) {
        for (platform::Collider* c : gun.gameObject().GetComponentsInChildren<platform::Collider>(true))
            if (c->gameObject().CompareTag(Corvane::Core::Tags::Player) &&
                c->transform().parent()->parent() == &gun.transform())
                return *c;
        ADD_FAILURE() << "no hit box under " << gun.gameObject().name();
        return *gun.gameObject().GetComponentInChildren<platform::Collider>(true);
    }
    // A second gun in the runner's hands, with a hit box like a dropped gun's.
    GunController& SecondGun() {
        platform::GameObject& g =
            *scene().Instantiate(runtest::Templates::GunController, &player().transform());
        g.transform().SetLocalPosition({-0.5f, 1.25f, 0.55f});
        platform::GameObject& holder = scene().CreateGameObject("Holder", &g.transform());
        platform::GameObject& hitBox = scene().CreateGameObject("HitBox", &holder.transform());
        hitBox.SetTag(Corvane::Core::Tags::Player);
        hitBox.AddComponent<platform::BoxCollider>().SetIsTrigger(true);
        auto& gun = *g.GetComponent<GunController>();
        player().gunController.emplace_back(gun);
        Frames(1);
        gun.GetWeapon(0);
        return gun;
    }
    int Played(const std::string& clip) {
        const auto& played = engine.audio().played();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
    }
};

TEST_F(FinishRow, TwentySevenSlotsFiveApartWithGrowingHitPoints) {
    FinishSlotMultiplier& row = Build();
    ASSERT_EQ(row.slots.size(), 27u);
    const int firstSeventeen[] = {2, 12, 22, 32, 42, 52, 62, 85, 108, 151, 194, 277, 360, 443, 616, 789, 962};
    for (int i = 0; i < 27; ++i) {
        Corvane::FinishSlot& slot = *row.slots[static_cast<size_t>(i)];
        EXPECT_EQ(slot.slotId, i);
        EXPECT_FLOAT_EQ(slot.transform().localPosition().z, 5.0f * i + 3.0f);
        if (i < 17) {
            EXPECT_EQ(slot.slotVal(), firstSeventeen[i]) << i;
        }
        ASSERT_EQ(slot.slotList.size(), 3u);
        for (const auto& capsule : slot.slotList) {
            EXPECT_FLOAT_EQ(capsule->totalHp, static_cast<float>(slot.slotVal()));
            EXPECT_FLOAT_EQ(capsule->currentHp, capsule->totalHp);
        }
    }
    // Past slot 16 the steps are 323 (to slot 21), 823 (to 24) and 1523.
    EXPECT_EQ(row.slots[17]->slotVal(), 1285);
    EXPECT_EQ(row.slots[22]->slotVal(), 962 + 5 * 323 + 823);
    EXPECT_EQ(row.slots[26]->slotVal(), 962 + 5 * 323 + 3 * 823 + 2 * 1523);
    EXPECT_EQ(Capsule(4).hpText->text, "42");
    // The first level hides the best-slot marker.
    EXPECT_FALSE(row.highScoreTable->gameObject().activeSelf());
}

TEST_F(FinishRow, TwoHitsWithinAShakeGiveOnePunchAndTwoSounds) {
    Build();
    FinishCapsule& capsule = Capsule(5);
    Frames(12);  // longer than a shake apart since the row was built
    platform::Transform& body = capsule.platformObject->transform();
    auto& tweens = platform::TweenManager::Of(scene());
    const int before = Played("Tick");
    capsule.HpReduce(3.0f);
    capsule.HpReduce(4.0f);
    EXPECT_EQ(Played("Tick") - before, 2);
    EXPECT_TRUE(tweens.IsTweening(body));
    EXPECT_FLOAT_EQ(capsule.currentHp, 45.0f);
    EXPECT_EQ(capsule.hpText->text, "45");
    Frames(6);  // 0.1 s: the punch runs on, no second one starts
    capsule.HpReduce(1.0f);
    Frames(7);  // the 0.2 s punch is over, without a second having been started
    EXPECT_FALSE(tweens.IsTweening(body));
    EXPECT_EQ(body.localScale(), glm::vec3(1.8f));
    capsule.HpReduce(1.0f);  // 0.22 s after the first punch: another
    EXPECT_TRUE(tweens.IsTweening(body));
    EXPECT_EQ(Played("Tick") - before, 4);
}

TEST_F(FinishRow, AHitBelowOneHitPointBurstsTheCapsuleAndFreesItsMoney) {
    FinishSlotMultiplier& row = Build();
    FinishCapsule& capsule = Capsule(0, 2);
    capsule.SetDefaults(1);
    platform::GameObject& money = *capsule.money;
    platform::Ref<platform::GameObject> capsuleObject(capsule.gameObject());
    capsule.HpReduce(0.5f);
    EXPECT_TRUE(capsule.hasBurst());
    EXPECT_EQ(capsule.gameObject().layer(), Corvane::Core::Layers::Dead);
    EXPECT_FALSE(capsule.hpText->gameObject().activeSelf());
    EXPECT_EQ(money.transform().parent(), &row.transform());
    EXPECT_FALSE(money.GetComponent<platform::Rigidbody>()->isKinematic());
    EXPECT_TRUE(money.GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_EQ(log().kills(Corvane::Tools::LevelEditor::RunLog::Kill::Capsule), 1);
    capsule.HpReduce(5.0f);  // a late hit in the same frame changes nothing
    EXPECT_EQ(log().kills(Corvane::Tools::LevelEditor::RunLog::Kill::Capsule), 1);
    Frames(1);
    EXPECT_FALSE(capsuleObject);
    // Untouched, a capsule keeps its money inside, held and out of reach.
    FinishCapsule& other = Capsule(0, 0);
    EXPECT_TRUE(other.money->GetComponent<platform::Rigidbody>()->isKinematic());
    EXPECT_FALSE(other.money->GetComponent<platform::BoxCollider>()->enabled());
}

TEST_F(FinishRow, EachGunNeedsItsOwnContactAndTheLastOneStopsTheRunner) {
    FinishSlotMultiplier& row = Build();
    player().ChangeState("Move");
    GunController& own = *player().Gun(0);
    GunController& second = SecondGun();
    FinishCapsule& capsule = Capsule(3);

    capsule.OnTriggerEnter(HitBoxOf(second));
    ASSERT_EQ(player().GunCount(), 1);
    EXPECT_EQ(player().Gun(0), &own);
    EXPECT_FALSE(second.IsShooting());
    EXPECT_EQ(second.currentGunGO->transform().parent(), nullptr);  // left lying on the track
    EXPECT_EQ(player().StateName(), "Move");
    // The runner's body carries no gun: its touch knocks nothing away and, with guns left, does
    // not stop it.
    capsule.OnTriggerEnter(*player().GetComponent<platform::Collider>());
    EXPECT_EQ(player().GunCount(), 1);
    // A gun already knocked away is not knocked again.
    const glm::vec3 lying = second.currentGunGO->transform().position();
    capsule.OnTriggerEnter(HitBoxOf(second));
    EXPECT_EQ(second.currentGunGO->transform().position(), lying);

    capsule.OnTriggerEnter(HitBoxOf(own));
    EXPECT_EQ(player().GunCount(), 0);
    EXPECT_EQ(player().StateName(), "Stop");
    EXPECT_EQ(row.stopSlot, 3);
    EXPECT_EQ(log().finishSlot(), 3);
    // A first stop above slot 0 is the new best, and the marker comes out at the runner.
    EXPECT_EQ(engine.settings().GetInt(runtest::SettingKeys::HighScore.key), 3);
    EXPECT_TRUE(row.highScoreTable->gameObject().activeSelf());
    EXPECT_TRUE(row.newHighScore);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat(runtest::SettingKeys::HighScorePositionZ.key),
                    row.highScoreTable->position().z);
}

TEST_F(FinishRow, TheHighScoreIsWrittenOnlyWhenBeaten) {
    struct Case {
        int stored, stoppedAt;
        bool beaten;
    };
    for (const Case c : {Case{5, 3, false}, Case{5, 5, false}, Case{5, 8, true}}) {
        engine.settings().SetInt(runtest::SettingKeys::HighScore.key, c.stored);
        engine.settings().SetInt(runtest::SettingKeys::LastLevel.key, 2);
        engine.settings().DeleteKey(runtest::SettingKeys::HighScorePositionZ.key);
        FinishSlotMultiplier& row = Build();
        platform::Transform& marker = *row.highScoreTable;
        EXPECT_TRUE(marker.gameObject().activeSelf());  // shown from the second level on
        EXPECT_FLOAT_EQ(marker.localPosition().z, FinishSlotMultiplier::SlotZ(c.stored));
        const glm::vec3 before = marker.position();
        player().ChangeState("Move");
        Capsule(c.stoppedAt).OnTriggerEnter(HitBoxOf(*player().Gun(0)));
        ASSERT_EQ(player().StateName(), "Stop");
        EXPECT_EQ(engine.settings().GetInt(runtest::SettingKeys::HighScore.key),
                  c.beaten ? c.stoppedAt : c.stored);
        EXPECT_EQ(engine.settings().HasKey(runtest::SettingKeys::HighScorePositionZ.key), c.beaten);
        if (!c.beaten) {
            EXPECT_EQ(marker.position(), before);
        }
    }
}

TEST_F(FinishRow, ContactsOfOthersOrWhileTriggersAreOffOnlyPlayTheHitFeedback) {
    Build();
    player().ChangeState("Move");
    platform::GameObject& stranger = scene().CreateGameObject("Stranger");
    auto& box = stranger.AddComponent<platform::BoxCollider>();
    const int hits = Played("Hit");
    Capsule(2).OnTriggerEnter(box);
    player().isCanColliderTrigger = false;
    Capsule(2).OnTriggerEnter(HitBoxOf(*player().Gun(0)));
    EXPECT_EQ(player().GunCount(), 1);
    EXPECT_EQ(player().StateName(), "Move");
    EXPECT_EQ(Played("Hit") - hits, 2);  // "OnPlayerHit" each time
}

}  // namespace
