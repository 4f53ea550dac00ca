#include "app/route_planner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gates/multiplier_gate.h"
#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace app {
namespace {

using Corvane::PowerType;
using Corvane::Gameplay::Gate::MultiplierGate;

// A gate's value in units of a typical gate of its kind, so that +20 range and +0.4 damage compare.
float Gain(const MultiplierGate& gate) {
    if (gate.Data.isLockedGate) return -0.5f;  // nothing, and a push back
    const float v = gate.CurrentValue();
    switch (gate.Data.Type) {
        case PowerType::FIRERATE:
            return v / 10.0f;
        case PowerType::RANGE:
            return v / 10.0f;
        case PowerType::DAMAGE:
            return v / 0.2f;
        case PowerType::HEIGHT:
            return v / 5.0f;
    }
    return 0.0f;
}

struct Seen {
    float x, z, gain;
};

// The full lane with the most stairs (the biggest climb); the emptiest wait otherwise, so the
// runner at least passes where a lane might still fill.
float LaneFor(Corvane::StairSequence& machine) {
    using Corvane::SequenceType;
    const SequenceType layout = machine.Data.mySequenceType;
    float best = machine.transform().position().x, bestCapacity = -1.0f;
    for (SequenceType lane : {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH}) {
        float laneX = 0.0f, width = 0.0f;
        if (!Corvane::StairSequence::LaneGeometry(layout, lane, laneX, width)) continue;
        const float capacity = machine.LaneCapacity(lane);
        const float score = machine.IsLaneFull(lane) ? 1000.0f + capacity : machine.LaneFill(lane);
        if (score > bestCapacity) {
            bestCapacity = score;
            best = machine.transform().TransformPoint({laneX, 0.0f, 0.0f}).x;
        }
    }
    return best;
}

}  // namespace

float RoutePlanner::Target(platform::Scene& scene, float x, float z) const {
    // The nearest thing ahead decides: a row of gates, a stair gate or a stair machine.
    float machineZ = 1e9f, stairGateZ = 1e9f;
    Corvane::StairSequence* machine = nullptr;
    for (Corvane::StairSequence* m : scene.FindObjectsOfType<Corvane::StairSequence>()) {
        const float mz = m->transform().position().z;
        if (mz > z - 0.5f && mz < z + kLookAhead && mz < machineZ) {
            machineZ = mz;
            machine = m;
        }
    }
    float stairGateX = 0.0f;
    for (Corvane::Stair::StairSM* g : scene.FindObjectsOfType<Corvane::Stair::StairSM>()) {
        const glm::vec3 p = g->transform().position();
        // Stand behind it while the guns fill it; a locked one pushes back, so leave it at the end.
        const float clearance = g->Data.isLockedGate ? 4.0f : 0.0f;
        if (p.z > z + clearance && p.z < z + kLookAhead && p.z < stairGateZ) {
            stairGateZ = p.z;
            stairGateX = p.x;
        }
    }
    std::vector<Seen> ahead;
    for (MultiplierGate* gate : scene.FindObjectsOfType<MultiplierGate>()) {
        if (gate->IsGoing()) continue;
        const glm::vec3 p = gate->transform().position();
        // A gate counts until the runner is clear of it (a gate is under 1 deep, the runner 0.8).
        if (p.z < z - 1.2f || p.z > z + kLookAhead) continue;
        ahead.push_back({p.x, p.z, Gain(*gate)});
    }
    const float rowZ =
        ahead.empty() ? 1e9f : std::min_element(ahead.begin(), ahead.end(), [](const Seen& a, const Seen& b) {
                                   return a.z < b.z;
                               })->z;
    if (machine && machineZ <= rowZ && machineZ <= stairGateZ) return LaneFor(*machine);
    if (stairGateZ < rowZ) return stairGateX;
    if (ahead.empty()) return 0.0f;
    std::vector<Seen> row;
    std::copy_if(ahead.begin(), ahead.end(), std::back_inserter(row),
                 [&](const Seen& s) { return s.z < rowZ + 1.0f; });
    const Seen& best = *std::max_element(row.begin(), row.end(), [&](const Seen& a, const Seen& b) {
        // Equal gains: the nearer one, so the runner moves less.
        return a.gain != b.gain ? a.gain < b.gain : std::fabs(a.x - x) > std::fabs(b.x - x);
    });
    if (best.gain > 0.0f) return best.x;
    // Nothing good: pass beside the gates, at the free place nearest to the runner. A gate is 3.2
    // wide and the runner about 0.8, so a gate blocks 2 either side of its middle, and a margin.
    constexpr float kBlocked = 2.25f, kEdge = 2.8f;
    std::optional<float> free;
    auto consider = [&](float candidate) {
        candidate = std::clamp(candidate, -kEdge, kEdge);
        for (const Seen& s : row)
            if (std::fabs(candidate - s.x) < kBlocked) return;
        if (!free || std::fabs(candidate - x) < std::fabs(*free - x)) free = candidate;
    };
    consider(x);
    for (const Seen& s : row) {
        consider(s.x - kBlocked - 0.1f);
        consider(s.x + kBlocked + 0.1f);
    }
    consider(-kEdge);
    consider(kEdge);
    return free ? *free : best.x;  // a full row: through the least bad one
}

}  // namespace app
