#pragma once
// A speed pad: a strip on the track that changes the player's running speed while the player is
// on it. The pad carries its multiplier and sets up its scrolling arrows; the player's Move state
// applies and restores the speed.
#include <string>

#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/io/json_fields.h"

namespace platform {
class MeshRenderer;
}

namespace Corvane {

class SpeedModifier : public platform::Behaviour, public Corvane::Tools::LevelEditor::ILevelObject {
  public:
    struct PrefabData {
        // A positive value multiplies the base speed; a negative value −m divides it by m.
        float Multiplier = 1.0f;
        static constexpr auto Fields() {
            return std::make_tuple(platform::Field("Multiplier", &PrefabData::Multiplier));
        }
    };

    platform::Ref<platform::MeshRenderer> ModifierRenderer;
    PrefabData Data;

    void Start() override;
    // What each parameter means, its units and valid values, for the template reference and
    // the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;
};

}  // namespace Corvane
