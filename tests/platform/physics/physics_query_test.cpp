// Casts and overlap queries of the physics world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/test_backends.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 50.0f;

struct QueryScene : ::testing::Test {
    Scene scene{fixtures::TestServices()};

    GameObject& Make(const std::string& name, const glm::vec3& position, int layer = 0) {
        GameObject& go = scene.CreateGameObject(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0,
                     bool trigger = false) {
        auto& c = Make(name, position, layer).AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    static std::string Name(const Collider* c) { return c ? c->gameObject().name() : "nothing"; }
    std::vector<std::string> Overlap(const glm::vec3& center, float radius, uint32_t mask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        std::vector<std::string> names;
        for (Collider* c : Physics::OverlapSphere(scene, center, radius, mask, triggers))
            names.push_back(Name(c));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(QueryScene, SphereCastFindsTheNearestColliderOnItsMask) {
    // Along +z from the origin: a trigger on layer 10 at 3, a box on layer 10 at 5, a box on
    // layer 9 at 8 (each 1 deep, so their near faces are at 2.5, 4.5 and 7.5).
    Box("Trigger", {0, 0, 3}, {2, 2, 1}, 10, true);
    Box("Block", {0, 0, 5}, {2, 2, 1}, 10);
    Box("Enemy", {0, 0, 8}, {2, 2, 1}, 9);
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expect;
        float face;
    };
    const Case cases[] = {
        {kAllLayers, QueryTriggerInteraction::UseGlobal, 20, "Trigger", 2.5f},
        {kAllLayers, QueryTriggerInteraction::Collide, 20, "Trigger", 2.5f},
        {kAllLayers, QueryTriggerInteraction::Ignore, 20, "Block", 4.5f},
        {1u << 9, QueryTriggerInteraction::UseGlobal, 20, "Enemy", 7.5f},
        {(1u << 9) | (1u << 10), QueryTriggerInteraction::Ignore, 20, "Block", 4.5f},
        {1u << 3, QueryTriggerInteraction::UseGlobal, 20, "nothing", 0},
        {kAllLayers, QueryTriggerInteraction::UseGlobal, 2.3f, "nothing", 0},  // stops short of the trigger
        {1u << 9, QueryTriggerInteraction::UseGlobal, 7.45f, "Enemy", 7.5f},   // reaches it just so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expect) + " mask " + std::to_string(c.mask));
        RaycastHit hit;
        const bool any =
            Physics::SphereCast(scene, {0, 0, 0}, 0.1f, {0, 0, 1}, c.maxDistance, hit, c.mask, c.triggers);
        EXPECT_EQ(Name(any ? hit.collider : nullptr), c.expect);
        if (!any) continue;
        EXPECT_NEAR(hit.distance, c.face - 0.1f, 2e-3f);
        EXPECT_NEAR(hit.point.z, c.face, 2e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        if (c.face > c.maxDistance) continue;
        // The ray agrees.
        RaycastHit ray;
        ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, {0, 0, 2}, c.maxDistance, ray, c.mask, c.triggers));
        EXPECT_EQ(ray.collider, hit.collider);
        EXPECT_NEAR(ray.distance, c.face, 1e-3f);
    }

    // The world-wide switch decides what UseGlobal means.
    PhysicsWorld::Of(scene).SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(scene, {0, 0, 0}, 0.1f, {0, 0, 1}, 20, hit));
    EXPECT_EQ(Name(hit.collider), "Block");

    // Every hit, nearest first.
    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::SphereCastAll(scene, {0, 0, 0}, 0.1f, {0, 0, 1}, 20, kAllLayers,
                                                      QueryTriggerInteraction::Collide))
        all.push_back(Name(h.collider));
    EXPECT_EQ(all, (std::vector<std::string>{"Trigger", "Block", "Enemy"}));
    all.clear();
    for (const RaycastHit& h : Physics::RaycastAll(scene, {0, 0, 10}, {0, 0, -1}, 20))
        all.push_back(Name(h.collider));
    EXPECT_EQ(all, (std::vector<std::string>{"Enemy", "Block"}));
}

TEST_F(QueryScene, QueriesSeeTheWorldAsItIsNow) {
    BoxCollider& moved = Box("Moved", {0, 0, 100}, glm::vec3(1.0f));
    BoxCollider& disabled = Box("Disabled", {0, 0, 2}, glm::vec3(1.0f));
    BoxCollider& relayered = Box("Relayered", {3, 0, 2}, glm::vec3(1.0f));
    BoxCollider& grown = Box("Grown", {6, 0, 2}, glm::vec3(0.1f));
    // A fast body that turns: its last step took it a unit sideways, where nothing in the
    // broadphase expected it.
    GameObject& fast = Make("Fast", {9, 0, -20});
    auto& fastBody = fast.AddComponent<Rigidbody>();
    fastBody.SetUseGravity(false);
    fastBody.SetVelocity({0, 0, 50});
    fast.AddComponent<SphereCollider>().SetRadius(0.5f);
    scene.Frame(kStep);
    fastBody.SetVelocity({50, 0, 0});
    scene.Frame(kStep);

    // None of this has been through a step yet.
    moved.transform().SetPosition({0, 0, 4});
    disabled.SetEnabled(false);
    relayered.gameObject().SetLayer(12);
    grown.transform().SetLocalScale(glm::vec3(10.0f));  // 1 unit now, near face at 1.5
    Box("Added", {-3, 0, 2}, glm::vec3(1.0f));

    struct Case {
        glm::vec3 from, direction;
        uint32_t mask;
        const char* expect;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, kAllLayers, "Moved", 3.5f},  // and not the disabled box before it
        {{3, 0, 0}, {0, 0, 1}, 1u << 0, "nothing", 0},
        {{3, 0, 0}, {0, 0, 1}, 1u << 12, "Relayered", 1.5f},
        {{6, 0, 0}, {0, 0, 1}, kAllLayers, "Grown", 1.5f},
        {{-3, 0, 0}, {0, 0, 1}, kAllLayers, "Added", 1.5f},
        {{10, 0, -30}, {0, 0, 1}, kAllLayers, "Fast", 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        RaycastHit hit;
        const bool any = Physics::Raycast(scene, c.from, c.direction, 50, hit, c.mask);
        EXPECT_EQ(Name(any ? hit.collider : nullptr), c.expect);
        if (any) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
    }
    EXPECT_NEAR(glm::length(fast.transform().position() - glm::vec3(10, 0, -19)), 0.0f, 1e-3f);
}

TEST_F(QueryScene, CastsFollowEveryMoveBetweenThem) {
    // Lanes 3 apart, all far away at first: an object with two colliders (a big trigger box and
    // a smaller solid ball), a body with its ball, a box on the child of a moved parent, and two
    // colliders that leave the world right after their transform moved.
    GameObject& twin = Make("Twin", {0, 0, 100});
    BoxCollider& twinBox = twin.AddComponent<BoxCollider>();
    twinBox.SetSize(glm::vec3(2.0f));
    twinBox.SetIsTrigger(true);
    SphereCollider& twinBall = twin.AddComponent<SphereCollider>();
    GameObject& body = Make("Body", {3, 0, 100});
    body.AddComponent<Rigidbody>().SetUseGravity(false);
    body.AddComponent<SphereCollider>();
    GameObject& parent = Make("Parent", {6, 0, 100});
    GameObject& child = scene.CreateGameObject("Child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    child.AddComponent<BoxCollider>();
    BoxCollider& doomed = Box("Doomed", {9, 0, 100}, glm::vec3(1.0f));
    GameObject& gone = Box("Gone", {12, 0, 100}, glm::vec3(1.0f)).gameObject();
    scene.Frame(kStep);

    auto cast = [&](float x, QueryTriggerInteraction triggers) {
        RaycastHit hit;
        if (!Physics::SphereCast(scene, {x, 0, 0}, 0.1f, {0, 0, 1}, 50, hit, kAllLayers, triggers)) hit = {};
        return hit;
    };
    // Twice without a step in between: a move after a query is seen as well as one before.
    for (float z : {2.0f, 5.0f}) {
        SCOPED_TRACE(z);
        twin.transform().SetPosition({0, 0, z});
        body.transform().SetPosition({3, 0, z});
        parent.transform().SetPosition({6, 0, z});
        if (z == 2.0f) {
            doomed.transform().SetPosition({9, 0, z});
            scene.DestroyImmediate(doomed);
            gone.transform().SetPosition({12, 0, z});
            scene.DestroyImmediate(gone);
        }
        struct Case {
            float x;
            QueryTriggerInteraction triggers;
            const Collider* expect;
            float distance;
        };
        const Case cases[] = {
            {0, QueryTriggerInteraction::Collide, &twinBox, z - 1.1f},
            {0, QueryTriggerInteraction::Ignore, &twinBall, z - 0.6f},
            {3, QueryTriggerInteraction::Collide, body.GetComponent<Collider>(), z - 0.6f},
            {6, QueryTriggerInteraction::Collide, child.GetComponent<Collider>(), z + 0.4f},
            {9, QueryTriggerInteraction::Collide, nullptr, 0},
            {12, QueryTriggerInteraction::Collide, nullptr, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            const RaycastHit hit = cast(c.x, c.triggers);
            EXPECT_EQ(hit.collider, c.expect);
            if (hit.collider) {
                EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
            }
        }
    }
    // A step writes the body back where it was put, and the casts still agree.
    scene.Frame(kStep);
    EXPECT_NEAR(body.transform().position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(cast(3, QueryTriggerInteraction::Collide).distance, 4.4f, 2e-3f);
    EXPECT_NEAR(cast(0, QueryTriggerInteraction::Collide).distance, 3.9f, 2e-3f);
}

TEST_F(QueryScene, HitsNameTheColliderOfACompoundBody) {
    // One body, three colliders on children: two solids on different layers and a trigger.
    GameObject& body = Make("Body", {0, 0, 0});
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto part = [&](const char* name, float x, int layer, bool trigger) {
        GameObject& go = scene.CreateGameObject(name, &body.transform());
        go.transform().SetPosition({x, 0, 5});
        go.SetLayer(layer);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetIsTrigger(trigger);
    };
    part("Left", -2, 10, false);
    part("Right", 2, 9, false);
    part("Sensor", 5, 9, true);
    struct Case {
        float x;
        uint32_t mask;
        const char* expect;
    };
    const Case cases[] = {
        {-2, kAllLayers, "Left"}, {2, kAllLayers, "Right"},  {-2, 1u << 9, "nothing"},
        {2, 1u << 9, "Right"},    {5, kAllLayers, "Sensor"}, {0, kAllLayers, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + c.expect);
        RaycastHit ray, sphere;
        const bool r = Physics::Raycast(scene, {c.x, 0, 0}, {0, 0, 1}, 20, ray, c.mask);
        const bool s = Physics::SphereCast(scene, {c.x, 0, 0}, 0.2f, {0, 0, 1}, 20, sphere, c.mask);
        EXPECT_EQ(Name(r ? ray.collider : nullptr), c.expect);
        EXPECT_EQ(Name(s ? sphere.collider : nullptr), c.expect);
        if (r) {
            EXPECT_EQ(ray.rigidbody(), body.GetComponent<Rigidbody>());
            EXPECT_EQ(ray.transform(), &body.transform());
        }
    }
    EXPECT_EQ(Overlap({2, 0, 5}, 0.1f), (std::vector<std::string>{"Right"}));

    // Contacts name the part too: a static trigger over the right part only.
    struct Named : Behaviour {
        std::vector<std::string> seen;
        void OnTriggerEnter(Collider& other) override { seen.push_back(other.gameObject().name()); }
    };
    GameObject& probe = Make("Probe", {2, 0, 5.4f});
    auto& box = probe.AddComponent<BoxCollider>();
    box.SetSize(glm::vec3(0.3f));
    box.SetIsTrigger(true);
    auto& named = probe.AddComponent<Named>();
    scene.Frame(kStep);
    EXPECT_EQ(named.seen, (std::vector<std::string>{"Right"}));
}

TEST_F(QueryScene, CastsSkipCollidersTheyStartIn) {
    Box("Near", {0, 0, 0}, glm::vec3(2.0f));  // spans -1 .. 1
    Box("Far", {0, 0, 5}, glm::vec3(2.0f));   // near face at 4
    struct Case {
        const char* name;
        float radius;  // 0: a ray
        float startZ;
        const char* expect;
        float distance;
    };
    const Case cases[] = {
        {"ray from inside", 0, 0, "Far", 4},
        {"sphere from inside", 0.2f, 0, "Far", 3.8f},
        {"sphere overlapping the face", 0.2f, -1.1f, "Far", 4.9f},
        {"sphere touching the face", 0.2f, -1.2f, "Near", 0},
        {"sphere within the tolerance", 0.2f, -1.2f + 5e-4f, "Near", 0},
        {"sphere just outside", 0.2f, -1.25f, "Near", 0.05f},
        {"ray from outside", 0, -3, "Near", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const glm::vec3 from(0, 0, c.startZ);
        const bool any = c.radius > 0 ? Physics::SphereCast(scene, from, c.radius, {0, 0, 1}, 20, hit)
                                      : Physics::Raycast(scene, from, {0, 0, 1}, 20, hit);
        ASSERT_TRUE(any);
        EXPECT_EQ(Name(hit.collider), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }
    // What a cast starts in is what an overlap finds.
    EXPECT_EQ(Overlap({0, 0, -1.1f}, 0.2f), (std::vector<std::string>{"Near"}));
}

// A bullet as the guns fire it: a body flying at 60 units/s, casting ahead by the distance of
// each fixed step before the step moves it.
class Shot : public Behaviour {
  public:
    float radius = 0.1f;
    uint32_t mask = kAllLayers;
    bool hit = false;
    glm::vec3 hitPoint{0.0f};
    Rigidbody* body = nullptr;

    void FixedUpdate() override {
        if (hit) return;
        const float dt = scene().time().fixedDeltaTime;
        const glm::vec3 v = body->velocity();
        RaycastHit h;
        if (Physics::SphereCast(scene(), transform().position(), radius, v, glm::length(v) * dt, h, mask)) {
            hit = true;
            hitPoint = h.point;
            body->SetVelocity(glm::vec3(0.0f));
        }
    }
};

TEST_F(QueryScene, AFastSmallCastNeverTunnelsThroughAThinTarget) {
    // A 0.2-thick plate facing the shots; 1.2 units per step means most steps jump it whole.
    Box("Plate", {0, 0, 10}, {2, 2, 0.2f}, 10);
    Box("Beyond", {0, 0, 30}, {40, 40, 1}, 10);
    std::vector<Shot*> shots;
    for (int i = 0; i < 120; ++i) {
        // Start offsets cover one step's travel; lateral ones run out to the plate's edges and
        // past them by less than the radius (grazing hits; the edges are rounded by 0.02).
        const float z = 0.01f * static_cast<float>(i);
        const float x = -1.07f + 2.14f * static_cast<float>((i * 37) % 120) / 119.0f;
        const float y = -1.0f + 2.0f * static_cast<float>((i * 53) % 120) / 119.0f;
        GameObject& go = Make("Shot", {x, y, z});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
        rb.SetVelocity({0, 0, 60});
        auto& shot = go.AddComponent<Shot>();
        shot.body = &rb;
        shots.push_back(&shot);
    }
    for (int f = 0; f < 20; ++f)
        scene.Frame(kStep);
    for (const Shot* s : shots) {
        const glm::vec3 start = s->transform().position();
        SCOPED_TRACE(std::to_string(start.x) + " " + std::to_string(start.y));
        ASSERT_TRUE(s->hit);
        EXPECT_NEAR(s->hitPoint.z, 9.9f, 0.025f);  // on the plate's face (edges are rounded), not Beyond
        EXPECT_LT(s->transform().position().z, 9.9f);
    }
}

TEST_F(QueryScene, OverlapSphereFindsExactlyWhatTouches) {
    // Around a unit sphere at the origin; each name gives the collider's distance from its centre.
    Box("Box1.0", {1.5f, 0, 0}, glm::vec3(1.0f));
    Box("Box1.002", {0, 1.502f, 0}, glm::vec3(1.0f));
    Box("Box0.99", {0, 0, -1.49f}, glm::vec3(1.0f));
    Box("Corner0.953", glm::vec3(1.05f), glm::vec3(1.0f));  // nearest point: a corner
    Box("Corner1.053", glm::vec3(-1.1077f), glm::vec3(1.0f));
    Make("Ball1.0", {-1.5f, 0, 0}).AddComponent<SphereCollider>().SetRadius(0.5f);
    Make("Ball1.002", {0, -1.502f, 0}).AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& capsule = Make("Capsule0.999", {0, 0, 1.749f}).AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.75f);
    capsule.SetHeight(4.0f);
    capsule.SetDirection(0);  // lying along x
    // On a child of a body (part of its compound shape).
    GameObject& body = Make("Body", {0, -5, 0});
    body.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& part = scene.CreateGameObject("Part0.93", &body.transform());
    part.transform().SetPosition({-0.8f, -0.8f, 0});
    part.AddComponent<SphereCollider>().SetRadius(0.2f);
    Box("Trigger", {0, 0, 0}, glm::vec3(0.2f), 4, true);
    // A hull cube, rounded outward by 0.001: its face at 21.0005 is reached at 20.9995.
    const std::vector<glm::vec3> cube = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f},
                                         {.5f, .5f, -.5f},   {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                         {-.5f, .5f, .5f},   {.5f, .5f, .5f}};
    Make("Hull0.9995", {21.5005f, 0, 0}).AddComponent<MeshCollider>().SetVertices(cube);
    scene.Frame(kStep);

    const std::vector<std::string> within = {"Ball1.0",     "Box0.99",  "Box1.0", "Capsule0.999",
                                             "Corner0.953", "Part0.93", "Trigger"};
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f), within);
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, ~(1u << 4)).size(), within.size() - 1);
    EXPECT_EQ(Overlap({0, 0, 0}, 1.0f, kAllLayers, QueryTriggerInteraction::Ignore).size(),
              within.size() - 1);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.0f), (std::vector<std::string>{"Trigger"}));  // a point inside it
    EXPECT_EQ(Overlap({20, 0, 0}, 1.0f), (std::vector<std::string>{"Hull0.9995"}));
    EXPECT_EQ(Overlap({20, 0, 0}, 0.999f), (std::vector<std::string>{}));
    EXPECT_EQ(Overlap({0, 100, 0}, 1.0f), (std::vector<std::string>{}));
}

TEST_F(QueryScene, ALongLevelAddedInOneStepIsFoundEverywhereAndMovesWithItsColliders) {
    // Far more colliders than a level usually has, placed along the track in one frame; every
    // tenth one turns each frame, as a level's rotating bars do, and a few are removed before
    // the first step sees them.
    constexpr int kCount = 3000;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < kCount; ++i)
        boxes.push_back(&Box("Box" + std::to_string(i), {0, 0, 2.0f * static_cast<float>(i)}, {1, 1, 1}));
    for (int i = 5; i < kCount; i += 500)
        scene.DestroyImmediate(boxes[static_cast<size_t>(i)]->gameObject());
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < kCount; i += 10)
            boxes[static_cast<size_t>(i)]->transform().SetPosition(
                {0.5f * static_cast<float>(frame + 1), 0, 2.0f * static_cast<float>(i)});
        scene.Frame(kStep);
    }
    for (int i = 0; i < kCount; ++i) {
        const float x = i % 10 == 0 ? 1.5f : 0.0f;
        const std::vector<std::string> expected =
            i % 500 == 5 ? std::vector<std::string>{} : std::vector<std::string>{"Box" + std::to_string(i)};
        ASSERT_EQ(Overlap({x, 0, 2.0f * static_cast<float>(i)}, 0.1f), expected) << i;
    }
}

}  // namespace
