// Position edits and the world box of an object tree's renderers.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/transform_plus.h"

namespace {

using namespace platform;

TEST(TransformPlus, EditValuesAndMoveChangeOnlyTheGivenComponents) {
    const glm::vec3 p{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(TransformPlus::EditValues(p, std::nullopt, std::nullopt, std::nullopt), p);
    EXPECT_EQ(TransformPlus::EditValues(p, std::nullopt, 7.0f, std::nullopt), glm::vec3(1.0f, 7.0f, 3.0f));
    EXPECT_EQ(TransformPlus::EditValues(p, -1.0f, 0.0f, 9.0f), glm::vec3(-1.0f, 0.0f, 9.0f));

    Scene scene;
    Transform& parent = scene.CreateGameObject("Parent").transform();
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetLocalScale(glm::vec3(2.0f));
    Transform& t = scene.CreateGameObject("T", &parent).transform();
    t.SetLocalPosition({1.0f, 1.0f, 1.0f});  // world (12, 2, 2)
    TransformPlus::Move(t, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(t.position(), glm::vec3(12.0f, 2.0f, 2.0f));
    TransformPlus::Move(t, std::nullopt, 5.0f, std::nullopt);  // world values, not local ones
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(12.0f, 5.0f, 2.0f)), 0.0f, 1e-5f);
}

TEST(TransformPlus, BoundsGrowFromTheFirstChildAroundEveryRenderer) {
    Scene scene;
    GameObject& crowd = scene.CreateGameObject("Crowd");
    crowd.transform().SetPosition({5.0f, 0.0f, 0.0f});
    // No children, no renderers: a point at the object.
    Bounds empty = TransformPlus::GetBounds(crowd);
    EXPECT_EQ(empty.center, glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(empty.size(), glm::vec3(0.0f));
    // A child without a renderer: a point at the child.
    GameObject& marker = scene.CreateGameObject("Marker", &crowd.transform());
    marker.transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    EXPECT_EQ(TransformPlus::GetBounds(crowd).center, glm::vec3(5.0f, 0.0f, 4.0f));
    // Two unit cubes 3 apart along x, the start point inside them.
    for (float x : {-1.0f, 2.0f}) {
        GameObject& cube = scene.CreateGameObject("Cube", &crowd.transform());
        cube.transform().SetLocalPosition({x, 0.0f, 4.0f});
        cube.AddComponent<MeshRenderer>(Mesh::Cube());
    }
    const Bounds box = TransformPlus::GetBounds(crowd);
    EXPECT_NEAR(box.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(box.center.x, 5.5f, 1e-4f);
    EXPECT_NEAR(box.size().y, 1.0f, 1e-4f);

    // Destroying the children leaves them for the rest of the frame.
    TransformPlus::DestroyChildren(crowd.transform());
    EXPECT_EQ(crowd.transform().childCount(), 3);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(crowd.transform().childCount(), 0);
}

}  // namespace
