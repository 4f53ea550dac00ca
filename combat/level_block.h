/*
 * Binds the general block behaviour to one saved record, Data. The protected overrides hand
 * BlockBehaviour its health, sliding and colour from that record, while SaveParameters and
 * LoadParameters exchange the same record with the level. Die is the step this block adds for
 * itself.
 */
#pragma once
// A shootable block that drops a dollar when its health runs out.
#include <cstdint>
#include <string>

#include "combat/block_behaviour.h"
#include "level/i_level_object.h"
#include "level/parameter_description.h"
#include "platform/io/json_fields.h"

namespace Corvane {

class LevelBlock : public BlockBehaviour, public Corvane::Tools::LevelEditor::ILevelObject {
  public:
    using MyColor = Corvane::MyColor;

    // The initial values are what a block has until LoadParameters fills the record.
    struct PrefabData {
        bool isRightMove = false;
        float moveAmaount = 2.0f;
        float health = 10.0f;
        MyColor myColor = MyColor::GREEN;
        static constexpr auto Fields() {
            // The quoted names are the keys of the stored parameters, odd spelling included;
            // renaming one would cut it off from levels already saved.
            return std::make_tuple(platform::Field("isRightMove", &PrefabData::isRightMove),
                                   platform::Field("moveAmaount", &PrefabData::moveAmaount),
                                   platform::Field("health", &PrefabData::health),
                                   platform::Field("myColor", &PrefabData::myColor));
        }
    };

    // Not read by any operation (authored).
    float distanceTarget = 0.0f;
    PrefabData Data;

    float HEALTH() const { return Data.health; }
    void SetHEALTH(float value) { Data.health = value; }
    float MoveSpeed() const { return Data.moveAmaount; }
    void SetMoveSpeed(float value) { Data.moveAmaount = value; }
    bool IsRightMove() const { return Data.isRightMove; }
    void SetIsRightMove(bool value) { Data.isRightMove = value; }

    // What each parameter means, its units and valid values, for the template reference and
    // the level checker.
    static std::vector<Corvane::Tools::LevelEditor::ParameterDescription> ParameterDescriptions();

    std::string SaveParameters() override;
    platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) override;

  protected:
    // Returned by reference, so whatever the base writes lands in Data.health, and HEALTH and
    // SaveParameters see it too.
    float& HealthValue() override { return Data.health; }
    bool SlidesValue() const override { return Data.isRightMove; }
    float MoveSpeedValue() const override { return Data.moveAmaount; }
    // Passes the enumerator's number, so renumbering MyColor changes what the base receives.
    int32_t ColorValue() const override { return static_cast<int32_t>(Data.myColor); }
    void Die() override;

  private:
    void DropDollar();
};

}  // namespace Corvane
