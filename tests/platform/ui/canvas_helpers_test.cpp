// Screen and world conversions of the main camera, and the pointer over the UI.
#include <gtest/gtest.h>

#include "fixtures/ui_fixture.h"
#include "platform/camera/camera.h"
#include "platform/ui/canvas_helpers.h"

namespace {

using namespace platform;
using ui_test::kCenter;
using ui_test::UiScene;

struct CanvasHelpersTest : ::testing::Test {
    UiScene ui;
    Camera* camera = nullptr;

    CanvasHelpersTest() {
        GameObject& view = ui.scene.CreateGameObject("Main Camera");
        view.SetTag("MainCamera");
        camera = &view.AddComponent<Camera>();
        camera->SetTargetSize(1080, 1920);
        view.transform().SetPosition({0.0f, 10.0f, 0.0f});
        view.transform().LookAt(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));  // straight down
        ui.Frame();
    }
};

TEST_F(CanvasHelpersTest, ThePointerIsOverTheUIOnlyOverAnElement) {
    ui.Panel("Button", {0, 0}, {300, 120});
    // A 3D object under the pointer does not count.
    ui.scene.CreateGameObject("Cube").transform().SetPosition({0.0f, 0.0f, 0.0f});
    ui.input.PointerMove({100.0f, 100.0f});
    ui.Frame();
    EXPECT_FALSE(CanvasHelpers::IsOverUI(ui.scene));
    ui.input.PointerMove(kCenter);
    ui.Frame();
    EXPECT_TRUE(CanvasHelpers::IsOverUI(ui.scene));
}

TEST_F(CanvasHelpersTest, ScreenPointsAndPlanesMeetWhereTheCameraSees) {
    Transform& thing = ui.scene.CreateGameObject("Thing").transform();
    thing.SetPosition({0.0f, 0.0f, 0.0f});
    const glm::vec2 middle = CanvasHelpers::GetScreenPosition(thing);
    EXPECT_NEAR(middle.x, 540.0f, 0.5f);
    EXPECT_NEAR(middle.y, 960.0f, 0.5f);

    // An element at the screen's centre meets the ground plane straight below the camera, and a
    // plane a metre up a metre sooner.
    RectTransform& centre = ui.Element("Centre", {0, 0}, {10, 10});
    ui.Frame();
    const glm::vec3 ground = CanvasHelpers::GetOverlayToWorldPosition(centre, glm::vec3(0.0f), {0, 1, 0});
    EXPECT_NEAR(glm::distance(ground, glm::vec3(0.0f)), 0.0f, 1e-3f);
    const glm::vec3 raised = CanvasHelpers::GetOverlayToWorldPosition(centre, {3, 1, 3}, {0, 1, 0});
    EXPECT_NEAR(glm::distance(raised, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-3f);
    // A plane along the ray gives the ray's origin, on the near plane.
    const glm::vec3 along = CanvasHelpers::GetOverlayToWorldPosition(centre, glm::vec3(0.0f), {1, 0, 0});
    EXPECT_NEAR(along.y, 10.0f - camera->nearClipPlane, 1e-3f);
}

// An element's world point is where the camera's ray through it meets the plane of its rectangle
// (z 0 for a screen-space canvas), not the camera's near plane.
TEST_F(CanvasHelpersTest, AnElementsWorldPointLiesOnThePlaneOfItsRectangle) {
    // Looking along +z from 10 in front of the canvas's plane, off its origin.
    camera->transform().SetPosition({2.0f, 3.0f, -10.0f});
    camera->transform().LookAt(glm::vec3(2.0f, 3.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    RectTransform& centre = ui.Element("Centre", {0, 0}, {10, 10});
    RectTransform& corner = ui.Element("Corner", {-300, 500}, {10, 10});
    RectTransform& low = ui.Element("Low", {200, -400}, {10, 10});
    ui.Frame();

    EXPECT_NEAR(glm::distance(CanvasHelpers::GetWorldPosition(centre), glm::vec3(2.0f, 3.0f, 0.0f)), 0.0f,
                1e-3f);
    for (RectTransform* element : {&corner, &low}) {
        SCOPED_TRACE(element->gameObject().name());
        const glm::vec3 p = CanvasHelpers::GetWorldPosition(*element);
        const Transform& t = element->transform();
        const glm::vec3 normal = t.rotation() * glm::vec3(0, 0, -1);
        EXPECT_NEAR(glm::dot(p - t.position(), normal), 0.0f, 1e-2f);  // on the rectangle's plane
        const glm::vec3 seen = camera->WorldToScreenPoint(p);          // under the element
        EXPECT_NEAR(seen.x, element->screenPosition().x, 0.5f);
        EXPECT_NEAR(seen.y, element->screenPosition().y, 0.5f);
        EXPECT_GT(seen.z, 5.0f);  // well beyond the near plane
    }

    // Looking away from the plane, or along it, the ray never meets it.
    camera->transform().LookAt(glm::vec3(2.0f, 3.0f, -20.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    ui.Frame();
    EXPECT_EQ(CanvasHelpers::GetWorldPosition(centre), glm::vec3(0.0f));
    camera->transform().LookAt(glm::vec3(2.0f, 13.0f, -10.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    ui.Frame();
    EXPECT_EQ(CanvasHelpers::GetWorldPosition(centre), glm::vec3(0.0f));
}

}  // namespace
