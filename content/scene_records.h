#pragma once
// Hands a scene the run's data records (GameRecords), which the templates built in it read: the
// runner's tuning, the shop's buttons, the guns' weapon records.
#include <memory>

#include "content/game_records.h"
#include "platform/core/scene.h"

namespace content {

class SceneRecords : public platform::SceneModule {
  public:
    explicit SceneRecords(std::shared_ptr<const GameRecords> records);

    // The records of the scene; null in a scene built without them.
    static const GameRecords* Of(const platform::Scene& scene);

  private:
    std::shared_ptr<const GameRecords> records_;
};

}  // namespace content
