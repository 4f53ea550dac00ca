/*
 * Pieces wait in a list until a late update finds their furthest z behind the camera by more than
 * the margin, then leave both the list and the scene.
 */
#include "scenery/left_behind_pieces.h"

#include <algorithm>
#include <limits>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/scene.h"
#include "platform/render/renderer_component.h"

namespace Corvane {
namespace {

// The far end (largest world z) of everything the piece draws.
float FarEnd(platform::GameObject& piece) {
    // A piece that draws nothing keeps minus infinity, so it counts as behind at the next check.
    float end = -std::numeric_limits<float>::infinity();
    for (auto* r : piece.GetComponentsInChildren<platform::RendererComponent>(true))
        end = std::max(end, r->bounds().max().z);
    return end;
}

}  // namespace

void LeftBehindPieces::Add(platform::GameObject& piece) {
    // One entry per piece, so a piece added twice is not despawned or destroyed twice.
    if (std::find(pieces_.begin(), pieces_.end(), &piece) == pieces_.end()) pieces_.emplace_back(piece);
}

void LeftBehindPieces::LateUpdate() {
    platform::Camera* camera = platform::Camera::main(scene());
    if (!camera) return;
    // With the camera at z 50 and a margin of 2, a far end of 47.9 goes and one of exactly 48
    // stays.
    const float behind = camera->transform().position().z - margin;
    platform::ObjectPool& pool = scene().pool();
    std::erase_if(pieces_, [&](const platform::Ref<platform::GameObject>& ref) {
        platform::GameObject* piece = ref.get();
        if (!piece) return true;
        if (FarEnd(*piece) >= behind) return false;
        if (pool.IsSpawned(*piece))
            pool.Despawn(*piece);
        else
            scene().Destroy(*piece);
        return true;
    });
}

}  // namespace Corvane
