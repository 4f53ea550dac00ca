// The cages of locked power gates and stair gates: a piece knocked off flies as a loose body and
// is then put back in its cage, switched off; no piece is ever destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/gun_controller.h"
#include "gates/multiplier_gate.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "stair_fixture.h"

namespace runtest {
namespace {

using Corvane::Gameplay::Gate::MultiplierGate;
using Corvane::Stair::StairSM;

struct CagePieces : StairFixture {
    // What the test needs of a locked gate of either kind, read after its start.
    struct Locked {
        platform::Ref<platform::Collider> box;
        platform::Ref<platform::GameObject> cage;
        std::vector<platform::Ref<platform::GameObject>> pieces;  // as authored
    };
    Locked PlaceLocked(const std::string& name, const glm::vec3& at, int target) {
        platform::GameObject& root = Place(name, at);
        Locked out;
        if (auto* gate = root.GetComponentInChildren<MultiplierGate>()) {
            gate->Data.isLockedGate = true;
            gate->Data.targetHitAmaount = target;
            out = {gate->gateCollider, gate->lockedItems, {gate->pieces.begin(), gate->pieces.end()}};
        } else if (auto* stairs = root.GetComponent<StairSM>()) {
            stairs->Data.isLockedGate = true;
            stairs->Data.targetHitAmaount = target;
            out = {stairs->gateCollider, stairs->lockedItems, {stairs->pieces.begin(), stairs->pieces.end()}};
        }
        Frames(1);
        return out;
    }
    static void Shoot(const Locked& gate) {
        platform::RaycastHit hit;
        hit.collider = gate.box.get();
        PlayerControllerSM::instance->Gun(0)->BulletHit(hit);
    }
    static bool Flying(const platform::GameObject& piece) {
        return piece.activeSelf() && piece.transform().parent() == nullptr &&
               piece.GetComponent<platform::Rigidbody>() != nullptr;
    }
    static bool PutBack(const platform::GameObject& piece, const platform::GameObject& cage) {
        return !piece.activeSelf() && piece.transform().parent() == &cage.transform() &&
               !piece.GetComponent<platform::Rigidbody>() && !piece.GetComponent<platform::MeshCollider>();
    }
    int Count(const Locked& gate, bool (*is)(const platform::GameObject&)) {
        int n = 0;
        for (const auto& piece : gate.pieces)
            n += piece && is(*piece) ? 1 : 0;
        return n;
    }
};

TEST_F(CagePieces, KnockedOffPiecesFlyThenGoBackIntoTheirCageForEitherGate) {
    for (const char* name : {"MultiplierGate", "StairGate"}) {
        SCOPED_TRACE(name);
        Load();
        const Locked gate = PlaceLocked(name, {0.0f, 0.0f, 60.0f}, 3);
        ASSERT_TRUE(gate.box && gate.cage);
        ASSERT_GE(gate.pieces.size(), 3u);
        const int authored = static_cast<int>(gate.pieces.size());

        Shoot(gate);  // one piece off, the lock holds
        Frames(30);
        EXPECT_EQ(Count(gate, Flying), 1);
        Frames(240);  // well after any flight
        int back = 0;
        for (const auto& piece : gate.pieces) {
            ASSERT_TRUE(piece) << "a piece was destroyed";
            back += PutBack(*piece, *gate.cage) ? 1 : 0;
        }
        EXPECT_EQ(back, 1);

        Shoot(gate);
        Shoot(gate);  // a second piece off, then the lock opens: every piece left is thrown
        Frames(30);
        EXPECT_EQ(Count(gate, Flying), authored - 1);
        Frames(240);
        for (const auto& piece : gate.pieces) {
            ASSERT_TRUE(piece) << "a piece was destroyed";
            EXPECT_TRUE(PutBack(*piece, *gate.cage));
        }
    }
}

}  // namespace
}  // namespace runtest
