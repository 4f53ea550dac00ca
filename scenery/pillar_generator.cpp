#include "scenery/pillar_generator.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace Corvane {

void PillarGenerator::Start() {
    platform::Random& random = scene().random();
    for (int z = 0; static_cast<float>(z) < bounds.z; ++z) {
        if (random.Value() <= treshold) continue;
        platform::GameObject* pillar = scene().Instantiate(Pillar, &transform());
        if (!pillar) return;  // an unknown template: one warning, not one per unit
        // Draw order is fixed (x, sink, width) so a seed always gives the same stretch.
        const float x = random.Range(-bounds.x, bounds.x);
        const float y = -5.0f * random.Value();
        platform::Transform& t = pillar->transform();
        t.SetLocalPosition({x, y, static_cast<float>(z)});
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const float w = random.Range(3.0f, 4.0f);
        t.SetLocalScale({w, 1.0f, w});
    }
}

}  // namespace Corvane
