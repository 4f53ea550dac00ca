#pragma once
// A shootable block carrying a spinning gun on its own gun controller; when its health runs out
// it drops the gun, which the player collects by running into it.
#include <cstdint>
#include <string>

#include "combat/block_behaviour.h"
#include "combat/weapons.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/core/routine.h"
#include "platform/io/json_fields.h"
#include "platform/motion/tween_manager.h"

namespace platform {
class Transform;
}

namespace Corvane::Tools::SP_Guns {
class GunController;
}

namespace Corvane {

class WeaponBlock : public BlockBehaviour, public Corvane::Tools::LevelEditor::ILevelObject {
  public:
    struct PrefabData {
        bool isRightMove = false;
        float moveAmaount = 2.0f;
        float health = 10.0f;
        MyColor myColor = MyColor::GREEN;
        Corvane::Tools::SP_Guns::Weapons myWeapon = Corvane::Tools::SP_Guns::Weapons::REVOLVER;
        static constexpr auto Fields() {
            return std::make_tuple(platform::Field("isRightMove", &PrefabData::isRightMove),
                                   platform::Field("moveAmaount", &PrefabData::moveAmaount),
                                   platform::Field("health", &PrefabData::health),
                                   platform::Field("myColor", &PrefabData::myColor),
                                   platform::Field("myWeapon", &PrefabData::myWeapon));
        }
    };

    // Not read by any operation (authored).
    platform::Ref<platform::GameObject> weaponPS;
    // The carried controller (isWeaponBlock set, spawnParent its own object).
    platform::Ref<Corvane::Tools::SP_Guns::GunController> gunController;
    // The carried controller's transform; its object has a rigid body, held still until the drop.
    // Child 0 is authored; once equipped, child 1 is the gun model and child 2 its spawn point.
    platform::Ref<platform::Transform> GCParent;
    // The hit box the gun carries once dropped (inactive until then): tagged as the player's,
    // two levels below the gun's controller, as the player's own gun has it.
    platform::Ref<platform::GameObject> gunHitBox;
    // The endless spin of the carried gun; it keeps spinning after the drop.
    platform::Tween GCRotateTween;
    PrefabData Data;

    // Seconds between the drop and the gun becoming touchable.
    static constexpr float kTouchableDelay = 0.5f;

    float HEALTH() const { return Data.health; }
    void SetHEALTH(float value) { Data.health = value; }
    float MoveSpeed() const { return Data.moveAmaount; }
    void SetMoveSpeed(float value) { Data.moveAmaount = value; }
    bool IsRightMove() const { return Data.isRightMove; }
    void SetIsRightMove(bool value) { Data.isRightMove = value; }

    void Start() override;
    // What each parameter means, its units and valid values, for the template reference and
    // the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;

  protected:
    float& HealthValue() override { return Data.health; }
    bool SlidesValue() const override { return Data.isRightMove; }
    float MoveSpeedValue() const override { return Data.moveAmaount; }
    int32_t ColorValue() const override { return static_cast<int32_t>(Data.myColor); }
    void Die() override;

  private:
    platform::Routine DropGun();
};

}  // namespace Corvane
