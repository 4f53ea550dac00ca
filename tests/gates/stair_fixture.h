#pragma once
// The run's small scene with the stair templates: stair gates, stair machines, their stairs and
// carriers, placed by each test under the "Level" parent.
#include "content/level_catalog.h"
#include "content/level_templates.h"
#include "content/stair_templates.h"
#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"
#include "player/run_fixture.h"

namespace runtest {

struct StairFixture : RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        content::RegisterStairTemplates(engine.templates());
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
        content::RegisterFinishSlotTemplate(engine.templates());  // the finish row
    }
    // Plays a level after the first: the first one fills its machines' basic lanes by itself.
    void LaterLevel() { Corvane::Core::WriteSetting(engine.settings(), SettingKeys::LastLevel, 1); }

    Corvane::StairSequence& Machine(const glm::vec3& at, Corvane::SequenceType layout, float basic,
                                    float mid = 0.0f, float high = 0.0f, int id = 1) {
        auto& m = *Place("StairSequence", at).GetComponent<Corvane::StairSequence>();
        m.Data.machineID = id;
        m.Data.mySequenceType = layout;
        m.Data.numberBasicCapacity = basic;
        m.Data.numberMidCapacity = mid;
        m.Data.numberHighCapacity = high;
        return m;
    }
    Corvane::Stair::StairSM& Gate(const glm::vec3& at, int id = 1) {
        auto& g = *Place("StairGate", at).GetComponent<Corvane::Stair::StairSM>();
        g.Data.machineID = id;
        return g;
    }
    // Runs frames until `done` holds, at most `seconds` of game time; false if it never did.
    template <typename F>
    bool RunUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

}  // namespace runtest
