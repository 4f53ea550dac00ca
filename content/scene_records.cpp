/*
 * Shares ownership of the run's records with the scene's module, while readers only borrow a raw
 * pointer.
 */
#include "content/scene_records.h"

namespace content {

SceneRecords::SceneRecords(std::shared_ptr<const GameRecords> records) : records_(std::move(records)) {}

const GameRecords* SceneRecords::Of(const platform::Scene& scene) {
    const SceneRecords* module = scene.GetModule<SceneRecords>();
    return module ? module->records_.get() : nullptr;
}

}  // namespace content
