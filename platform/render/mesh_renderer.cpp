/*
 * Gives each renderer its own heap-allocated materials and keeps their tweens from outliving them.
 * Both constructors create slot 0 and an empty list is refused, so there is at least one slot to
 * copy from or clamp to. Tweens are killed by the material's address, both when slots are dropped
 * and on destruction.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tween_manager.h"

namespace platform {

MeshRenderer::MeshRenderer() {
    materials_.push_back(std::make_unique<Material>());
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, const Material& material) : mesh(std::move(m)) {
    materials_.push_back(std::make_unique<Material>(material));
}

void MeshRenderer::EnsureSlot(int index) {
    index = std::max(index, 0);
    // With one slot, asking for index 2 adds two copies, so index 1 exists as well.
    while (static_cast<int>(materials_.size()) <= index)
        materials_.push_back(std::make_unique<Material>(*materials_.back()));
}

Material& MeshRenderer::material(int index) {
    EnsureSlot(index);
    return *materials_[static_cast<size_t>(std::max(index, 0))];
}

const Material& MeshRenderer::material(int index) const {
    // A const renderer cannot grow, so with two slots index 5 reads slot 1.
    const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(materials_.size()) - 1));
    return *materials_[i];
}

void MeshRenderer::SetMaterial(const Material& m, int index) {
    material(index) = m;
}

void MeshRenderer::SetMaterials(const std::vector<Material>& list) {
    if (list.empty()) return;
    for (size_t i = 0; i < list.size(); ++i)
        SetMaterial(list[i], static_cast<int>(i));
    while (materials_.size() > list.size()) {
        // The address is the tween key, so the kill comes before the material is freed.
        if (!IsDestroyed()) TweenManager::Of(scene()).KillByKey(materials_.back().get());
        materials_.pop_back();
    }
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().position(), glm::vec3(0.0f)};
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::InternalDestroy() {
    // Tweens hold the materials by reference: none may outlive them.
    for (auto& m : materials_)
        TweenManager::Of(scene()).KillByKey(m.get());
}

}  // namespace platform
