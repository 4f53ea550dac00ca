// Bullets: flight, lifetime, the one-step look-ahead cast, what it sees, and the trails left
// behind at a hit.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace combat_test {
namespace {

// Gathers what bullets report. Bullets from Fire share one hit event, whose listener appends each
// collider, so a test can check both how many hits there were and on what.
struct BulletTest : CombatFixture {
    std::vector<platform::Collider*> reported;
    std::shared_ptr<BulletHitEvent> hits = std::make_shared<BulletHitEvent>();

    BulletTest() {
        // The colliders are kept as plain pointers and only compared by address, never followed.
        hits->AddListener([this](const platform::RaycastHit& hit) { reported.push_back(hit.collider); });
    }

    // A bullet from the AK's template, fired along +z from the origin.
    platform::Ref<Bullet> Fire(std::shared_ptr<const GunData> record) {
        // GLM takes w first, so this quaternion is the identity and the bullet faces along +z.
        platform::GameObject* go = scene.Instantiate("Bullet_AK47", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        Bullet* bullet = go->GetComponent<Bullet>();
        // The record and the event are set before the bullet's first frame. The returned Ref turns
        // false once the bullet is destroyed, which the tests use to see that it has gone.
        bullet->GunData = std::move(record);
        bullet->onBulletHit = hits;
        return bullet;
    }

    // A wall 4 wide and 4 high, centred on the line of fire, so a bullet fired straight cannot
    // pass beside it. It is 0.2 thick, which puts its near face 0.1 before z.
    platform::BoxCollider& Wall(float z, int layer) {
        platform::GameObject& go = scene.CreateGameObject("Wall");
        go.SetLayer(layer);
        go.transform().SetPosition({0.0f, 0.0f, z});
        auto& box = go.AddComponent<platform::BoxCollider>();
        box.SetSize({4.0f, 4.0f, 0.2f});
        return box;
    }
};

TEST_F(BulletTest, AMissFliesSpeedTimesRangeAndGoes) {
    // The cast covers exactly one fixed step of travel.
    {
        platform::Ref<Bullet> probe = Fire(Record(1.0f, 20.0f));
        Run(0.04f, 0.02f);
        // 20 units a second over a 0.02 s step is 0.4. A shorter cast would leave gaps between
        // steps, and a longer one would report hits too early.
        EXPECT_NEAR(probe->lastCastDistance(), 0.4f, 1e-4f);
        scene.DestroyImmediate(probe->gameObject());
    }
    player->fireRange = 1.5f;
    platform::Ref<Bullet> bullet = Fire(Record(1.0f, 20.0f));
    platform::Ref<platform::GameObject> go = &bullet->gameObject();
    scene.Frame(0.02f);  // its start
    // The clock is read after the first frame because the lifetime counts from the bullet's start,
    // not from its creation.
    const double started = scene.time().time;
    glm::vec3 last{0.0f};
    // The 3 s limit makes a bullet that never goes fail the test and not hang it.
    while (go && scene.time().time < started + 3.0) {
        // The position is taken before each frame, since it cannot be read after the bullet is
        // destroyed. It may therefore lag by one step of 0.4, which the 0.41 tolerance allows for.
        last = go->transform().position();
        scene.Frame(0.02f);
    }
    EXPECT_FALSE(go);
    EXPECT_NEAR(scene.time().time - started, 1.5, 0.021) << "destroyed 1.5 s after its start";
    EXPECT_NEAR(last.z, 30.0f, 0.41f) << "20 units a second for 1.5 s";
    EXPECT_NEAR(last.x, 0.0f, 1e-4f);
    EXPECT_TRUE(reported.empty());
}

// In 0.5 s the bullet could cover 10 units, enough to reach both walls. The nearer one, on layer
// 3, is outside the mask and must neither stop the bullet nor be reported.
TEST_F(BulletTest, OnlyLayersInTheMaskAreHit) {
    platform::BoxCollider& ignored = Wall(3.0f, 3);
    platform::BoxCollider& target = Wall(6.0f, 9);
    platform::Ref<Bullet> bullet = Fire(Record(1.0f, 20.0f, LayerMask::Of({9})));
    platform::Ref<platform::GameObject> go = &bullet->gameObject();
    Run(0.5f, 0.02f);
    ASSERT_EQ(reported.size(), 1u) << "one report, from the target behind the ignored wall";
    EXPECT_EQ(reported[0], &target);
    EXPECT_NE(reported[0], &ignored);
    EXPECT_FALSE(go);
}

TEST_F(BulletTest, ItsOwnSphereColliderSetsTheCastRadius) {
    platform::Ref<Bullet> bullet = Fire(Record(1.0f, 20.0f));
    // Without a sphere collider the radius falls back to 0.1. The new collider counts at once, so
    // the radius is not fixed when the bullet is created.
    EXPECT_FLOAT_EQ(bullet->CastRadius(), 0.1f);
    bullet->gameObject().AddComponent<platform::SphereCollider>().SetRadius(0.3f);
    EXPECT_FLOAT_EQ(bullet->CastRadius(), 0.3f);
    // A wall 0.25 to the side is grazed only with the wider sphere.
    platform::GameObject& post = scene.CreateGameObject("Post");
    post.SetLayer(9);
    // The post is 0.4 wide and centred at x 0.45, so its near side is at 0.25: out of reach for
    // radius 0.1, within reach for 0.3.
    post.transform().SetPosition({0.45f, 0.0f, 4.0f});
    post.AddComponent<platform::BoxCollider>().SetSize({0.4f, 4.0f, 0.4f});
    Run(0.4f, 0.02f);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(BulletTest, AGrenadeFallsSpinsAndCastsAheadOfItsVelocity) {
    platform::Ref<Bullet> bullet = Fire(Record(1.0f, 10.0f, LayerMask::Of({9}), true));
    const glm::quat start = bullet->transform().rotation();
    Run(0.3f, 0.02f);
    ASSERT_TRUE(bullet);
    auto* body = bullet->gameObject().GetComponent<platform::Rigidbody>();
    EXPECT_TRUE(body->useGravity());
    // An upward speed of 2 under gravity of 9.81 is down to about -0.9 after 0.3 s, so the grenade
    // is already falling.
    EXPECT_LT(body->velocity().y, 0.0f) << "its lift of 2 is spent after 0.3 s";
    EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
    EXPECT_NE(bullet->transform().rotation(), start);
    // The cast leads the velocity by one step of gravity.
    bullet->FixedUpdate();
    const glm::vec3 expected = glm::normalize(body->velocity() + glm::vec3(0.0f, -9.81f, 0.0f) * 0.02f);
    EXPECT_NEAR(glm::distance(bullet->lastCastDirection(), expected), 0.0f, 1e-4f);
}

// A system outlives the bullet only if it is named as a trail, is active and is not the first.
// Smoke, HiddenTrail and Glow each miss one of these conditions.
TEST_F(BulletTest, TrailsAfterTheFirstSystemStayBehindForTwoSeconds) {
    platform::Ref<Bullet> bullet = Fire(Record(1.0f, 20.0f));
    // The template's own systems are "Glow" (first) and "Trail"; add a first-in-line lookalike case.
    platform::Transform& t = bullet->transform();
    auto addSystem = [&](const char* name) {
        platform::GameObject& go = scene.CreateGameObject(name, &t);
        go.AddComponent<platform::ParticleSystem>().looping = true;
        return platform::Ref<platform::GameObject>(go);
    };
    platform::Ref<platform::GameObject> smoke = addSystem("Smoke");
    platform::Ref<platform::GameObject> second = addSystem("SparkTrail");
    platform::Ref<platform::GameObject> inactive = addSystem("HiddenTrail");
    inactive->SetActive(false);
    // The Refs are taken before the hit, because afterwards the bullet is gone and its children
    // can no longer be found through it.
    platform::Ref<platform::GameObject> templateTrail = &t.Find("Trail")->gameObject();
    platform::Ref<platform::GameObject> glow = &t.Find("Glow")->gameObject();
    Wall(2.0f, 9);

    Run(0.2f, 0.02f);
    ASSERT_EQ(reported.size(), 1u);
    ASSERT_FALSE(bullet);
    EXPECT_FALSE(glow) << "the first system goes with the bullet even though it is not a trail";
    EXPECT_FALSE(smoke);
    EXPECT_FALSE(inactive);
    ASSERT_TRUE(templateTrail);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_NEAR(second->transform().position().z, 2.0f, 0.3f) << "left where the bullet hit";
    // The two runs after the hit check fall on either side of the two-second mark: the trail is
    // still there after 1.9 s and gone after 2.1 s.
    Run(1.9f, 0.02f);
    EXPECT_TRUE(second);
    Run(0.2f, 0.02f);
    EXPECT_FALSE(second);
    EXPECT_FALSE(templateTrail);
}

TEST_F(BulletTest, AFirstSystemNamedAsATrailIsNotKept) {
    platform::GameObject* go = scene.Instantiate("Bullet_AK47", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    Bullet& bullet = *go->GetComponent<Bullet>();
    // Systems are collected in hierarchy order: the bullet's own object comes first.
    go->AddComponent<platform::ParticleSystem>();
    // The bullet's own object is now both first in line and named as a trail, so the test shows
    // that being first outweighs the name. The template's Trail, further down the order, is still
    // kept.
    go->SetName("LeadTrail");
    bullet.GunData = Record(1.0f, 20.0f);
    bullet.onBulletHit = hits;
    platform::Ref<platform::GameObject> trail = &go->transform().Find("Trail")->gameObject();
    Wall(2.0f, 9);
    Run(0.2f, 0.02f);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(trail);
    EXPECT_EQ(scene.Find("LeadTrail"), nullptr);
}

}  // namespace
}  // namespace combat_test
