// Enemies: the type's bonus and body, hit reactions and flashes, death and what follows it, the
// slide and the path, parameters, and what bullets and the runner do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/bullet.h"
#include "combat/enemy_sm.h"
#include "combat/gun_controller.h"
#include "content/level_catalog.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"
#include "platform/motion/spline_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using Corvane::Enemy::EnemySM;
using Corvane::Tools::LevelEditor::LoadParametersText;
using Type = EnemySM::CharacterType;
using Corvane::Tools::LevelEditor::RunLog;
using Corvane::Tools::SP_Guns::GunController;
namespace Layers = Corvane::Core::Layers;
namespace Tags = Corvane::Core::Tags;

constexpr float kTrackHalfWidth = 3.3f;

// Come down on the floor, where the runner can run it over (a dollar resting on the long floor box
// may sink up to about 0.2 into it and creep along; one that fell off is metres below).
void ExpectOnTheFloor(float y) {
    EXPECT_LT(y, 0.05f);
    EXPECT_GT(y, -0.25f);
}

struct Enemies : RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
        Load();
    }

    // An enemy placed before its first frame, with its level parameters; `frames` frames later.
    EnemySM& Make(const glm::vec3& at, float hp, Type type = Type::BASIC, bool moves = false,
                  int frames = 1) {
        // The data has to be in place before the first frame, because the type's bonus is added to
        // HP then. Callers must count it in: 20 given for a BASIC enemy is 22 by the time this
        // returns.
        EnemySM& e = *Place(Templates::Enemy, at).GetComponent<EnemySM>();
        e.Data.HP = hp;
        e.Data.myCharacterType = type;
        e.Data.isMove = moves;
        Frames(frames);
        return e;
    }
    std::vector<platform::GameObject*> Dollars() {
        std::vector<platform::GameObject*> out;
        // Found through their sphere colliders and sorted out by tag. The list covers the whole
        // scene, so tests compare its size before and after, or take its last entry as the newest.
        for (auto* c : scene().FindObjectsOfType<platform::SphereCollider>())
            if (c->gameObject().CompareTag(Tags::Money)) out.push_back(&c->gameObject());
        return out;
    }
};

TEST_F(Enemies, TheTypeAddsHitPointsAndPicksTheBody) {
    struct Case {
        int type;
        const char* shown;
        size_t body;
    };
    for (const Case& c : {Case{0, "5", 0}, Case{1, "7", 1}, Case{5, "3", 0}}) {
        SCOPED_TRACE(c.type);
        EnemySM& e = Make({0, 0, 60}, 3.0f, static_cast<Type>(c.type));
        EXPECT_EQ(e.hpText->text, c.shown);
        ASSERT_EQ(e.setBody.size(), 2u);
        EXPECT_TRUE(e.setBody[c.body]->activeSelf());
        EXPECT_FALSE(e.setBody[1 - c.body]->activeSelf());
        EXPECT_EQ(e.StateName(), "Idle");
        EXPECT_FLOAT_EQ(e.currentTimer, 0.2f);  // a fifth of a second between reactions
        ASSERT_NE(e.currentAnimator.get(), nullptr);
        EXPECT_TRUE(e.currentAnimator->gameObject().transform().IsChildOf(e.setBody[c.body]->transform()));
        EXPECT_EQ(e.firstColor, e.currentBodyMesh->material().color);
        scene().DestroyImmediate(e.gameObject());
    }
}

TEST_F(Enemies, HitsATenthApartShowEachButReactAndFlashAtMostEveryFifthOfASecond) {
    EnemySM& e = Make({0, 0, 60}, 100.0f);
    std::vector<double> reactions, flashes;
    for (int hit = 0; hit < 20; ++hit) {
        const int r = e.reactionCount, f = e.flashCount;
        const float before = e.HP();
        e.HitContanct(0.6f);
        EXPECT_NEAR(e.HP(), before - 0.6f, 1e-4f);
        EXPECT_EQ(e.hpText->text, std::to_string(std::lround(e.HP())));
        if (e.reactionCount > r) reactions.push_back(scene().time().time);
        if (e.flashCount > f) flashes.push_back(scene().time().time);
        Frames(6);
    }
    ASSERT_GE(flashes.size(), 4u);
    EXPECT_EQ(reactions, flashes);  // standing, every flash comes with a flinch
    // At most every fifth of a second, and no later than the first hit after it: with hits a
    // tenth apart, every second or third hit reacts.
    for (size_t i = 1; i < flashes.size(); ++i) {
        EXPECT_GE(flashes[i] - flashes[i - 1], 0.2 - 1e-6) << i;
        EXPECT_LE(flashes[i] - flashes[i - 1], 0.3 + 1e-6) << i;
    }
    // The white flash and the flinch on the animator.
    e.timer = 1.0f;
    e.HitContanct(0.1f);
    EXPECT_TRUE(e.currentAnimator->GetBool("isReactionTrigger"));
    Frames(3);
    EXPECT_GT(e.currentBodyMesh->material().color.g, e.firstColor.g + 0.2f);
    Frames(1);
    const platform::Animator& animator = *e.currentAnimator;
    EXPECT_TRUE(animator.GetCurrentStateName() == "Reaction" || animator.GetNextStateName() == "Reaction");
}

TEST_F(Enemies, ARunningEnemyFlashesButDoesNotFlinch) {
    EnemySM& e = Make({0, 0, 10}, 100.0f, Type::BASIC, true, 2);
    ASSERT_EQ(e.StateName(), "Move");
    // The gap is over, so it cannot be the reason for a missing flinch. Only the Move state is
    // left to explain it.
    e.timer = 1.0f;
    e.HitContanct(1.0f);
    EXPECT_EQ(e.flashCount, 1);
    EXPECT_EQ(e.reactionCount, 0);
    EXPECT_FALSE(e.currentAnimator->GetBool("isReactionTrigger"));
}

TEST_F(Enemies, DiesBelowHalfAPointThenGreysThrowsADollarAndSinks) {
    EnemySM& alive = Make({-1, 0, 60}, 3.0f);  // 5
    alive.HitContanct(4.4f);
    EXPECT_EQ(alive.StateName(), "Idle");
    EXPECT_EQ(alive.hpText->text, "1");
    EXPECT_EQ(log().kills(RunLog::Kill::Enemy), 0);

    EnemySM& e = Make({1, 0, 60}, 3.0f);
    platform::Ref<platform::GameObject> go(e.gameObject());
    const size_t dollarsBefore = Dollars().size();
    e.HitContanct(4.5f);
    EXPECT_EQ(e.StateName(), "Dead");
    e.HitContanct(4.5f);  // a dead enemy is not killed again
    EXPECT_EQ(log().kills(RunLog::Kill::Enemy), 1);
    EXPECT_FALSE(e.hpTextGroup->activeSelf());
    EXPECT_EQ(e.transform().GetChild(0)->gameObject().layer(), Layers::Dead);
    const int dead = e.currentAnimator->GetInteger("Dead");
    EXPECT_GE(dead, 1);
    EXPECT_LE(dead, 3);
    ASSERT_EQ(Dollars().size(), dollarsBefore + 1);
    const float hp = e.HP();
    e.HitContanct(3.0f);  // ignored
    EXPECT_EQ(e.HP(), hp);

    Frames(12);
    const glm::vec4 grey = e.currentBodyMesh->material().color;
    EXPECT_NEAR(grey.r, 80.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(grey.b, 80.0f / 255.0f, 1e-3f);
    EXPECT_EQ(e.currentAnimator->GetCurrentStateName() + e.currentAnimator->GetNextStateName(),
              "Dead" + std::to_string(dead));
    Frames(100);  // 1.9 s: lying on the track, not yet sinking
    EXPECT_NEAR(e.transform().position().y, 0.0f, 1e-4f);
    const platform::Transform* head = e.setBody[0]->transform().Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_LT(head->position().y, 0.6f);
    Frames(72);  // past 3 s: down 3 and off
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_NEAR(e.transform().position().y, -3.0f, 0.05f);
}

TEST_F(Enemies, BothBodiesFallEveryWayTheyDie) {
    for (int type : {0, 1})
        for (int way = 1; way <= 3; ++way) {
            SCOPED_TRACE(testing::Message() << type << " " << way);
            EnemySM& e = Make({0, 0, 60}, 1.0f, static_cast<Type>(type));
            // A killing hit that leaves 0.4: it flinches and dies in the same hit.
            e.timer = 1.0f;
            // The hit is worked out from the current HP because the bonus differs by type: 3
            // points take a hit of 2.6, 5 points take one of 4.6.
            e.HitContanct(e.HP() - 0.4f);
            EXPECT_EQ(e.reactionCount, 1);
            // Setting the number and firing the trigger again makes each of the three falls run
            // for sure, where the random pick could leave one untested.
            e.currentAnimator->SetInteger("Dead", way);  // instead of the random pick
            e.currentAnimator->SetTrigger("isDeadTrigger");
            // 1.5 s is long enough to fall and still before the body starts to sink, so the head
            // height measures the fall alone.
            Frames(90);
            EXPECT_EQ(e.currentAnimator->GetCurrentStateName(), "Dead" + std::to_string(way));
            const platform::Transform* head = e.setBody[static_cast<size_t>(type)]->transform().Find("Head");
            ASSERT_NE(head, nullptr);
            EXPECT_LT(head->position().y, 0.7f);
            scene().DestroyImmediate(e.gameObject());
        }
}

// Thrown sideways by an impulse of (right x a) - (forward x b) on a mass-1 dollar: an enemy right
// of the middle throws left (a in -1.5 … -1), any other one either way (a in -1.5 … 1); b in -2 … 2.
TEST_F(Enemies, TheDollarIsThrownSidewaysAndLandsOnTheTrack) {
    struct Case {
        float x;
        float lowest, highest;  // of the sideways speed the dollar leaves with
    };
    for (const Case& c : {Case{2.0f, -1.5f, -1.0f}, Case{-2.0f, -1.5f, 1.0f}, Case{0.0f, -1.5f, 1.0f}}) {
        SCOPED_TRACE(c.x);
        float slowest = 10.0f, fastest = -10.0f;
        for (int k = 0; k < 8; ++k) {
            EnemySM& e = Make({c.x, 0, 60.0f + 4.0f * static_cast<float>(k)}, 1.0f);
            e.HitContanct(10.0f);
            platform::GameObject* dollar = Dollars().back();
            EXPECT_NEAR(dollar->transform().position().y, 1.5f, 1e-4f);
            EXPECT_NEAR(dollar->transform().localScale().x, 0.4f, 1e-5f);
            Frames(6);
            const glm::vec3 v = dollar->GetComponent<platform::Rigidbody>()->velocity();
            EXPECT_GE(v.x, c.lowest - 1e-3f);
            EXPECT_LE(v.x, c.highest + 1e-3f);
            EXPECT_LE(std::abs(v.z), 2.0f + 1e-3f);
            slowest = std::min(slowest, v.x);
            fastest = std::max(fastest, v.x);
            Frames(120);
            ExpectOnTheFloor(dollar->transform().position().y);
        }
        // The draws spread over the range: left of the middle or at it, the throw goes either way.
        if (c.highest > 0.0f) {
            EXPECT_LT(slowest, -0.5f);
            EXPECT_GT(fastest, 0.0f);
        }
    }
}

// At either edge of the track the dollar still comes down on it, whichever way it is thrown.
TEST_F(Enemies, ADollarThrownAtAnEdgeOfTheTrackLandsOnIt) {
    for (float x : {-kTrackHalfWidth, kTrackHalfWidth}) {
        for (int k = 0; k < 12; ++k) {
            SCOPED_TRACE(testing::Message() << "x " << x << ", death " << k);
            EnemySM& e = Make({x, 0, 60.0f + 4.0f * static_cast<float>(k)}, 1.0f);
            e.HitContanct(10.0f);
            platform::Ref<platform::GameObject> dollar(Dollars().back());
            Frames(150);
            ASSERT_TRUE(dollar);
            const glm::vec3 p = dollar->transform().position();
            ExpectOnTheFloor(p.y);
            EXPECT_LE(std::abs(p.x), kTrackHalfWidth);
        }
    }
}

// The dollar is the scene's, not the level's: when a climb lifts the level, it stays where it lay.
TEST_F(Enemies, TheDollarStaysBehindWhenTheLevelIsLifted) {
    EnemySM& e = Make({1.0f, 0, 60}, 1.0f);
    e.HitContanct(10.0f);
    platform::Ref<platform::GameObject> dollar(Dollars().back());
    EXPECT_EQ(dollar->transform().parent(), nullptr);
    Frames(60);
    const glm::vec3 lying = dollar->transform().position();
    ExpectOnTheFloor(lying.y);
    platform::Transform& level = scene().Find("Level")->transform();
    level.SetPosition(level.position() + glm::vec3(0.0f, 5.0f, 0.0f));
    Frames(10);
    ASSERT_TRUE(dollar);
    EXPECT_NEAR(e.transform().position().y, 5.0f, 1e-4f);  // the enemy went up with its level
    ExpectOnTheFloor(dollar->transform().position().y);    // still down where it lay
    EXPECT_NEAR(dollar->transform().position().x, lying.x, 0.3f);
}

TEST_F(Enemies, ASlidingEnemyStartsLeftAndTurnsAtTheEdges) {
    // Placed by hand and not through Make, since the slide settings must also be there before the
    // first frame.
    EnemySM& e = *Place(Templates::Enemy, {0, 0, 10}).GetComponent<EnemySM>();
    e.Data.isMove = true;
    e.Data.isRightMove = true;
    e.Data.MoveAmount = 3.0f;
    Frames(3);
    ASSERT_EQ(e.StateName(), "Move");
    EXPECT_LT(e.transform().localPosition().x, 0.0f);
    float lo = 0.0f, hi = 0.0f;
    std::vector<float> turns;
    float last = e.transform().localPosition().x, direction = -1.0f;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        const float x = e.transform().localPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // A step against the current direction is a turn, and the position before it was the
        // outermost one. Going left from -1.8 to -1.7 gives 0.1 * -1, below zero, so -1.8 is
        // noted. A frame without movement gives zero and is no turn.
        if ((x - last) * direction < 0.0f) {
            turns.push_back(last);
            direction = -direction;
        }
        last = x;
    }
    // Compared without slack: the slide has to stop exactly on the limit and may not overshoot it
    // by part of a frame's step.
    EXPECT_FLOAT_EQ(lo, -EnemySM::kSlideLimit);
    EXPECT_FLOAT_EQ(hi, EnemySM::kSlideLimit);
    ASSERT_GE(turns.size(), 3u);
    EXPECT_FLOAT_EQ(turns[0], -1.8f);
    EXPECT_FLOAT_EQ(turns[1], 1.8f);
}

TEST_F(Enemies, OneThatDoesNotMoveStaysIdleHoweverCloseTheRunnerComes) {
    EnemySM& e = Make({0, 0, 0.5f}, 1000.0f);
    // Asking for the slide is not enough on its own: isMove is still false, and that keeps the
    // enemy in Idle.
    e.Data.isRightMove = true;
    player().ChangeState("Move");
    Frames(120);
    EXPECT_EQ(e.StateName(), "Idle");
    EXPECT_FLOAT_EQ(e.transform().localPosition().x, 0.0f);
}

TEST_F(Enemies, APathEnemyWalksItsPathAndStopsWhereItDies) {
    EnemySM& e = *Place(Templates::Enemy, {0, 0, 10}).GetComponent<EnemySM>();
    ASSERT_TRUE(LoadParametersText(e, R"({"isMove": true, "isBezierMove": true, "SplineType": 3,
        "splinePoints": [{"position": {"x": 0, "y": 0, "z": 0}}, {"position": {"x": 2, "y": 0, "z": 4}}]})"));
    EXPECT_EQ(e.splineComputer->type, platform::SplineType::Linear);
    ASSERT_EQ(e.splineComputer->pointCount(), 2);
    EXPECT_FALSE(e.splineFollower->enabled());
    Frames(30);
    ASSERT_EQ(e.StateName(), "Move");
    EXPECT_TRUE(e.splineFollower->enabled());
    platform::Transform& rig = *e.transform().GetChild(0);
    EXPECT_GT(rig.position().z, 10.5f);
    EXPECT_NEAR(rig.position().x, (rig.position().z - 10.0f) * 0.5f, 1e-3f);  // on the line
    EXPECT_FLOAT_EQ(e.transform().position().x, 0.0f);                        // the root stays put

    e.HitContanct(100.0f);
    const glm::vec3 fell = rig.position();
    Frames(30);
    EXPECT_NEAR(glm::distance(rig.position(), fell), 0.0f, 1e-4f);

    // The record carries the path back out.
    const std::string saved = e.SaveParameters();
    EnemySM& copy = *Place(Templates::Enemy, {0, 0, 90}).GetComponent<EnemySM>();
    ASSERT_TRUE(LoadParametersText(copy, saved));
    EXPECT_EQ(copy.splineComputer->points(), e.splineComputer->points());
    EXPECT_TRUE(copy.Data.isBezierMove);
}

TEST_F(Enemies, BulletsHitThroughTheHitBoxWithDamageAndValue) {
    EnemySM& e = Make({0, 0, 60}, 20.0f);  // 22
    platform::GameObject& hitBox = e.transform().GetChild(0)->gameObject();
    ASSERT_EQ(hitBox.layer(), Layers::Enemy);
    player().value = 2.0f;
    auto& gun = *player().Gun(0);
    gun.GetWeapon(2);  // damage 2
    // The hit is built by hand, so no bullet has to fly. The gun needs only the collider to find
    // what was struck.
    platform::RaycastHit hit;
    hit.collider = hitBox.GetComponent<platform::BoxCollider>();
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(GunController::ClassifyHit(hitBox, false), Corvane::Tools::SP_Guns::BulletHitKind::Enemy);
    gun.BulletHit(hit);
    // Weapon damage 2 and the player's value 2 add up to 4, and 22 - 4 is 18.
    EXPECT_NEAR(e.HP(), 18.0f, 1e-4f);
}

TEST_F(Enemies, RunningIntoOneCostsItAPointAndTheThirdTouchSwitchesItOff) {
    EnemySM& e = Make({0, 0, 6}, 1000.0f);
    platform::Ref<platform::GameObject> go(e.gameObject());
    player().ChangeState("Move");
    // Only the runner's touches count here: no shots.
    player().Gun(0)->ShootDisable();
    for (auto* bullet : scene().FindObjectsOfType<Corvane::Tools::SP_Guns::Bullet>())
        scene().DestroyImmediate(bullet->gameObject());
    for (int i = 0; i < 600 && go && go->activeSelf(); ++i)
        Frames(1);
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(e.playerHitCount, 3);
    EXPECT_EQ(log().hits(RunLog::HitBy::Enemy), 3);
    EXPECT_NEAR(e.HP(), 1002.0f - 3.0f, 1e-3f);
    Frames(60);
    EXPECT_GT(z(), 6.0f);  // then the run goes on through
}

}  // namespace
}  // namespace runtest
