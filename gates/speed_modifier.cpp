#include "gates/speed_modifier.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace Corvane {

void SpeedModifier::Start() {
    platform::MeshRenderer* r = ModifierRenderer.get();
    if (!r) return;
    // Held by reference, so the writes below reach the renderer's material.
    platform::Material& m = r->material();
    m.SetFloat("_SpeedMultiplier", Data.Multiplier);
    // Arrows run forward on a faster pad and backwards on a slower one.
    m.SetVector("_Tiling", Data.Multiplier > 0.0f ? glm::vec4(1, 1, 0, 0) : glm::vec4(1, -1, 0, 0));
    // A multiplier of 0 fails this test and the one above, so it gets the look of a negative one.
    m.color = m.GetColor(Data.Multiplier > 0.0f ? "_Negative_Color" : "_Positive_Color", m.color);
}

std::string SpeedModifier::SaveParameters() {
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

platform::JsonResult SpeedModifier::LoadParameters(std::optional<platform::JsonView> parameters) {
    if (auto r = Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name()); !r)
        return r;
    // A pad past its range sends the runner where no float can follow it (the checker's range).
    for (const auto& p : ParameterDescriptions())
        if (p.name == "Multiplier")
            if (auto fault = p.RangeFault(Data.Multiplier))
                return platform::JsonResult::Fail("Multiplier: " + *fault);
    return {};
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> SpeedModifier::ParameterDescriptions() {
    return {
        {.name = "Multiplier",
         .meaning = "Running speed on the pad: a positive value multiplies the base speed, a negative "
                    "value -m divides it by m (-2 is half speed). 0 would stop the runner.",
         .units = "x base speed",
         .min = -10.0,
         .max = 10.0},
    };
}

}  // namespace Corvane
