/*
 * One call pushes a level's look into pieces that already exist: fog and clear colour first, then
 * sky, land, distant shapes, clouds and pillars. Any piece may be absent and is then skipped.
 * Nothing is created here, and the look is stored whole, even for pieces that were not there to
 * take it.
 */
#include "scenery/scenery_dresser.h"

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "scenery/background_manager.h"
#include "scenery/pillar_generator.h"

namespace Quenmark::CORE {

void SceneryDresser::Dress(const SceneryLook& look) {
    look_ = look;
    platform::RenderSettings& settings = platform::RenderSettings::Of(scene());
    settings.fogColor = look.skyBottom;
    settings.fogStart = look.fogStart;
    settings.fogEnd = look.fogEnd;
    if (platform::Camera* camera = platform::Camera::main(scene())) camera->backgroundColor = look.skyBottom;
    if (background) {
        // The manager multiplies these by its blend every update, so they must be the unscaled
        // colours; storing scaled ones would apply the blend twice.
        background->topColor = look.skyTop;
        background->bottomColor = look.skyBottom;
        // The sky shows the new colours from this frame on, before the manager's next update.
        if (background->skybox) {
            // Before the manager has a camera there is no height to blend by, so the colours go in
            // at full strength.
            const float s =
                background->mainCam ? background->BlendAt(background->mainCam->position().y) : 1.0f;
            background->skybox->SetColor("_TopColor", look.skyTop * s);
            background->skybox->SetColor("_BottomColor", look.skyBottom * s);
        }
    }
    if (land) land->material().color = look.land;
    auto dressDistant = [&look](const std::vector<platform::Ref<platform::MeshRenderer>>& shapes,
                                const glm::vec4& color) {
        for (const platform::Ref<platform::MeshRenderer>& shape : shapes) {
            if (!shape) continue;
            // A look without a distant mesh still recolours the shape; the mesh alone is kept.
            if (look.distant) shape->mesh = look.distant;
            shape->material().color = color;
        }
    };
    dressDistant(distantNear, look.distantNear);
    dressDistant(distantFar, look.distantFar);
    for (const platform::Ref<platform::GameObject>& cloud : clouds) {
        if (!cloud) continue;
        // The colour is set on hidden clouds too, so they already match this look if something
        // shows them later.
        cloud->SetActive(look.clouds);
        if (auto* r = cloud->GetComponent<platform::MeshRenderer>()) r->material().color = look.cloud;
    }
    if (!look.pillar) return;
    for (const platform::Ref<Corvane::PillarGenerator>& generator : pillars) {
        if (!generator) continue;
        platform::Transform& t = generator->transform();
        // Pillars are found as the generator's direct children, the parent it gives them when it
        // places them. Only the mesh changes, as the look has no pillar colour.
        for (int i = 0; i < t.childCount(); ++i)
            if (auto* r = t.GetChild(i)->gameObject().GetComponent<platform::MeshRenderer>())
                r->mesh = look.pillar;
    }
}

}  // namespace Quenmark::CORE
