/*
 * Scans the live scene and lists what lies on the track near the runner, each item as a SeenThing
 * in one TrackView. Read goes through the scene kind by kind, and a single z window around the
 * runner decides what is kept. Sizes come from the catalog's footprints times the object's scale,
 * or from fixed numbers where no footprint is used. Sideways speeds come from Watch, which
 * compares an object's x with the one stored at an earlier Read, so the same TrackReader must be
 * kept between calls for movement to show.
 */
#include "app/track_reader.h"

#include <algorithm>
#include <cmath>

#include "combat/block_behaviour.h"
#include "combat/enemy_sm.h"
#include "combat/gun_controller.h"
#include "combat/level_block.h"
#include "combat/player_stats.h"
#include "combat/weapon_block.h"
#include "core/names.h"
#include "economy/finish_capsule.h"
#include "gates/multiplier_gate.h"
#include "gates/obstacle_controller.h"
#include "gates/side_slide.h"
#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"
#include "kit/player_movement_controller.h"
#include "level/level_editor.h"
#include "level/level_template_catalog.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace app {
namespace {

using Corvane::SequenceType;
using Corvane::Gameplay::Gate::MultiplierGate;
using Corvane::Gameplay::Gate::SideSlide;
using Corvane::Tools::LevelEditor::LevelFootprint;
using Corvane::Tools::LevelEditor::LevelTemplateCatalog;
namespace Templates = Corvane::Core::Templates;
using Corvane::Tools::SP_Guns::GunController;
using Corvane::Tools::States::PlayerControllerSM;

// How far behind the runner a thing still counts: it is being passed.
constexpr float kBehind = 1.5f;

// A mirrored object has a negative scale; the absolute value keeps the half widths built from it
// from turning negative.
float ScaleX(const platform::Transform& t) {
    return std::fabs(t.lossyScale().x);
}

float ScaleZ(const platform::Transform& t) {
    return std::fabs(t.lossyScale().z);
}

// The room the record of template `name` declares; none without a catalog or such a record.
const LevelFootprint& RoomOf(const LevelTemplateCatalog* catalog, std::string_view name) {
    // Static because a reference to it is returned: callers hold that reference long after this
    // function has ended.
    static constexpr LevelFootprint kNone;
    const auto* record = catalog ? catalog->Find(name) : nullptr;
    return record ? record->footprint : kNone;
}

// Where the guns stand beside the runner, as they are seen carried.
Firepower ReadFirepower(const PlayerControllerSM& player) {
    Firepower fire;
    fire.speed = player.tuning.moveSpeed;
    const auto stats = Corvane::Tools::SP_Guns::PlayerStats::Current();
    // Stays 0 when no gun has data, and the reach of a runner moving forward is then 0 as well.
    // With bullets at 20, the runner at 5 and a fireRange of 0.8, the reach is (20 - 5) * 0.8 =
    // 12.
    float bulletSpeed = 0.0f;
    for (size_t i = 0; i < player.gunController.size(); ++i) {
        const GunController* gun = player.Gun(i);
        // Empty slots are passed over, so gunOffsets can be shorter than the player's list of
        // guns.
        if (!gun) continue;
        fire.gunOffsets.push_back(gun->transform().localPosition().x);
        // This is the rate of a single gun, the last one read, and not a sum: an interval of 0.25
        // gives 4. Damage and bullet speed keep the highest value found instead.
        fire.shotsPerSecond = 1.0f / gun->ShotInterval();
        fire.damage = std::max(fire.damage, gun->DamagePower() + stats.value);
        if (gun->currentGun)
            if (auto data = gun->currentGun->GunData()) bulletSpeed = std::max(bulletSpeed, data->speed);
    }
    // Never below 1, even when the stat is smaller.
    fire.gateStep = std::max(1.0f, stats.value);
    fire.bonusDamage = stats.value;
    // Bullets fly for the range's seconds; the runner gains on them meanwhile.
    fire.reach = std::max(0.0f, bulletSpeed - fire.speed) * stats.fireRange;
    return fire;
}

}  // namespace

// Returns the sideways speed of object `id` in units per second. The first sighting only stores x
// and answers 0. If the object is then seen at x 1.5 half a second after x 1, the answer is 0.5 /
// 0.5 = 1.
float TrackReader::Watch(uint64_t id, float x, double seconds) {
    auto [it, fresh] = lastSeen_.try_emplace(id, Sighting{x, seconds});
    float& speed = speeds_[id];
    // Only a later time updates the record. A second call at the same moment returns the speed
    // already known, which also avoids dividing by zero.
    if (!fresh && seconds > it->second.seconds) {
        speed = (x - it->second.x) / static_cast<float>(seconds - it->second.seconds);
        it->second = {x, seconds};
    }
    return speed;
}

TrackView TrackReader::Read(platform::Scene& scene, float lookAhead, double seconds) {
    TrackView view;
    PlayerControllerSM* player = PlayerControllerSM::instance.get();
    // Without a player there is no position to look from, so the view keeps its defaults and lists
    // nothing.
    if (!player) return view;
    // The x is relative to the player's parent, while the z is a world position because the window
    // below is compared with world z.
    view.runnerX = player->transform().localPosition().x;
    view.runnerZ = player->transform().position().z;
    if (auto* mover = player->playerMoveController.get()) {
        view.minX = mover->minSwipeClamp;
        view.maxX = mover->maxSwipeClamp;
    }
    view.fire = ReadFirepower(*player);
    const auto* editor = scene.FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true);
    const LevelTemplateCatalog* catalog = editor ? editor->catalog.get() : nullptr;
    const float nearZ = view.runnerZ - kBehind, farZ = view.runnerZ + lookAhead;
    // Both ends are exclusive: with the runner at z 10 and a lookAhead of 30, things between 8.5
    // and 40 are kept.
    auto ahead = [&](float z) { return z > nearZ && z < farZ; };
    auto add = [&](SeenThing thing) {
        // Equal limits mean that no sliding range was given, so both become the thing's own x. A
        // kind that slides has to set its limits before it is added.
        if (thing.minX == thing.maxX) thing.minX = thing.maxX = thing.x;
        view.things.push_back(thing);
    };

    const float gateHalfWidth = RoomOf(catalog, Templates::MultiplierGate).halfWidth;
    for (MultiplierGate* gate : scene.FindObjectsOfType<MultiplierGate>()) {
        if (gate->IsGoing()) continue;
        const platform::Transform& t = gate->transform();
        const glm::vec3 p = t.position();
        if (!ahead(p.z)) continue;
        SeenThing seen{.kind = SeenKind::Gate, .x = p.x, .z = p.z};
        seen.vx = Watch(gate->gameObject().GetInstanceID(), p.x, seconds);
        seen.halfWidth = gateHalfWidth * ScaleX(t);
        seen.value = gate->CurrentValue();
        seen.stat = gate->Data.Type;
        // The cage loses a piece a hit: what is left of it shows the hits still needed.
        if (gate->Data.isLockedGate)
            seen.hitsToOpen = std::max(1, gate->Data.targetHitAmaount - gate->Data.totalHitAmaount);
        // Taking p.x into the minimum and maximum keeps the gate inside its own range even when it
        // stands beyond a turning point.
        if (gate->Data.isRightMove || gate->Data.canMove) {
            seen.minX = std::min(p.x, SideSlide::kLeftTurn);
            seen.maxX = std::max(p.x, SideSlide::kRightTurn);
        }
        add(seen);
    }
    const float stairGateHalfWidth = RoomOf(catalog, Templates::StairGate).halfWidth;
    for (Corvane::Stair::StairSM* gate : scene.FindObjectsOfType<Corvane::Stair::StairSM>()) {
        // Where its body is: a gate on a path is met there, not where it was placed.
        const platform::Transform& t = gate->Body();
        const glm::vec3 p = t.position();
        // Once passed it sinks and sends its stairs on; only the ones ahead are of use.
        if (p.z < view.runnerZ || !ahead(p.z)) continue;
        SeenThing seen{.kind = SeenKind::StairGate, .x = p.x, .z = p.z};
        // The id belongs to the gate although the x is its body's. Watch only needs one id to
        // stand for the same point each time.
        seen.vx = Watch(gate->gameObject().GetInstanceID(), p.x, seconds);
        seen.halfWidth = stairGateHalfWidth * ScaleX(t);
        // The floor is 0 here and 1 for the multiplier gate: a locked stair gate with 5 of 5 hits
        // reports none left.
        if (gate->Data.isLockedGate)
            seen.hitsToOpen = std::max(0, gate->Data.targetHitAmaount - gate->Data.totalHitAmaount);
        if (gate->Data.isRightMove || gate->Data.canMove) {
            seen.minX = std::min(p.x, SideSlide::kLeftTurn);
            seen.maxX = std::max(p.x, SideSlide::kRightTurn);
        }
        add(seen);
    }
    float machineZ = 1e9f;
    for (Corvane::StairSequence* machine : scene.FindObjectsOfType<Corvane::StairSequence>()) {
        const platform::Transform& t = machine->transform();
        const float mz = t.position().z;
        // Machines drop out half a unit behind the runner, sooner than the general window would
        // drop them.
        if (mz < view.runnerZ - 0.5f || !ahead(mz)) continue;
        machineZ = std::min(machineZ, mz);
        const SequenceType layout = machine->Data.mySequenceType;
        for (SequenceType lane : {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH}) {
            float laneX = 0.0f, width = 0.0f;
            // LaneGeometry fills laneX and width, and a false result skips the lane for this
            // layout.
            if (!Corvane::StairSequence::LaneGeometry(layout, lane, laneX, width)) continue;
            SeenThing seen{.kind = SeenKind::Lane, .x = t.TransformPoint({laneX, 0.0f, 0.0f}).x, .z = mz};
            // The geometry gives a full width, hence the half: a width of 2 at scale 1.5 becomes
            // 1.5.
            seen.halfWidth = 0.5f * width * ScaleX(t);
            seen.value = machine->LaneCapacity(lane);
            seen.full = machine->IsLaneFull(lane);
            add(seen);
        }
    }
    // Marking waits until all machines have been read, because the nearest may come last. The
    // exact comparison works since both sides are copies of the same z; two machines level with
    // each other are both marked.
    for (SeenThing& thing : view.things)
        if (thing.kind == SeenKind::Lane) thing.nearestMachine = thing.z == machineZ;

    for (Corvane::ObstacleController* obstacle : scene.FindObjectsOfType<Corvane::ObstacleController>()) {
        const platform::Transform& t = obstacle->transform();
        const glm::vec3 p = t.position();
        if (!ahead(p.z)) continue;
        // Looked up by the object's own name, not by one fixed template, so an obstacle whose name
        // has no record gets the empty footprint.
        const LevelFootprint& room = RoomOf(catalog, obstacle->gameObject().name());
        const float scale = ScaleX(t);
        SeenThing seen{.kind = SeenKind::Obstacle, .x = p.x, .z = p.z};
        seen.halfWidth = room.halfWidth * scale;
        seen.halfDepth = room.halfDepth * ScaleZ(t);
        if (room.slide > 0.0f) {
            // The part that slides is what is seen moving along its rail.
            if (const platform::Transform* part = obstacle->sawTR.get()) {
                // With its sliding part inactive the whole obstacle is left out, not just its
                // movement.
                if (!part->gameObject().activeInHierarchy()) continue;
                seen.x = part->position().x;
                seen.vx = Watch(part->gameObject().GetInstanceID(), seen.x, seconds);
            }
            // The rail is centred on the obstacle, not on the sliding part: x 1, slide 2 and scale
            // 1.5 give a range from -2 to 4.
            seen.minX = p.x - room.slide * scale;
            seen.maxX = p.x + room.slide * scale;
        }
        add(seen);
    }
    // Shared by level blocks and weapon blocks. A `return` in here skips one block only, as
    // `continue` does in the loops.
    auto addBlock = [&](Corvane::BlockBehaviour& block, float health, bool slides, SeenKind kind,
                        const LevelFootprint& room) {
        if (block.IsDying() || block.hitCount >= 3) return;
        const platform::Transform& t = block.transform();
        const glm::vec3 p = t.position();
        if (!ahead(p.z)) return;
        SeenThing seen{.kind = kind, .x = p.x, .z = p.z};
        seen.vx = Watch(block.gameObject().GetInstanceID(), p.x, seconds);
        seen.halfWidth = room.halfWidth * ScaleX(t);
        seen.halfDepth = room.halfDepth * ScaleZ(t);
        seen.value = std::max(0.0f, health);
        if (slides) {
            // The sliding range is measured from the parent's x, or from 0 without a parent, so it
            // does not drift along with the block's current position.
            const float centre = t.parent() ? t.parent()->position().x : 0.0f;
            seen.minX = centre - Corvane::BlockBehaviour::kSlideLimit;
            seen.maxX = centre + Corvane::BlockBehaviour::kSlideLimit;
        }
        add(seen);
    };
    const LevelFootprint& blockRoom = RoomOf(catalog, Templates::LevelBlock);
    for (Corvane::LevelBlock* block : scene.FindObjectsOfType<Corvane::LevelBlock>())
        addBlock(*block, block->HEALTH(), block->IsRightMove(), SeenKind::Block, blockRoom);
    const LevelFootprint& weaponBlockRoom = RoomOf(catalog, Templates::WeaponBlock);
    for (Corvane::WeaponBlock* block : scene.FindObjectsOfType<Corvane::WeaponBlock>())
        addBlock(*block, block->HEALTH(), block->IsRightMove(), SeenKind::WeaponBlock, weaponBlockRoom);

    for (GunController* gun : scene.FindObjectsOfType<GunController>()) {
        // A gun lying on the track: not carried by the runner, no longer in its block.
        if (!gun->isWeaponBlock || gun->transform().IsChildOf(player->transform())) continue;
        // A gun still under its weapon block is represented by the block itself, so listing it
        // here would show it twice.
        if (gun->GetComponentInParent<Corvane::WeaponBlock>(true)) continue;
        const glm::vec3 p = gun->transform().position();
        if (!ahead(p.z)) continue;
        add({.kind = SeenKind::DroppedGun, .x = p.x, .z = p.z, .halfWidth = 0.5f});
    }
    const LevelFootprint& enemyRoom = RoomOf(catalog, Templates::Enemy);
    for (Corvane::Enemy::EnemySM* enemy : scene.FindObjectsOfType<Corvane::Enemy::EnemySM>()) {
        if (enemy->HP() < Corvane::Enemy::EnemySM::kDeathHP || enemy->playerHitCount >= 3) continue;
        const platform::Transform& t = enemy->transform();
        const glm::vec3 p = t.position();
        if (!ahead(p.z)) continue;
        SeenThing seen{.kind = SeenKind::Enemy, .x = p.x, .z = p.z};
        seen.vx = Watch(enemy->gameObject().GetInstanceID(), p.x, seconds);
        seen.halfWidth = enemyRoom.halfWidth * ScaleX(t);
        seen.halfDepth = enemyRoom.halfDepth * ScaleZ(t);
        seen.value = enemy->HP();
        if (enemy->IsMoveable()) {
            // Centred on x 0 rather than on the enemy, and one unit wider than the slide limit on
            // each side.
            seen.minX = -Corvane::Enemy::EnemySM::kSlideLimit - 1.0f;
            seen.maxX = Corvane::Enemy::EnemySM::kSlideLimit + 1.0f;
        }
        add(seen);
    }
    // Collected apart from the view first, because each capsule's `before` depends on the others.
    std::vector<SeenThing> capsules;
    for (Corvane::FinishCapsule* capsule : scene.FindObjectsOfType<Corvane::FinishCapsule>()) {
        if (capsule->hasBurst()) continue;
        const glm::vec3 p = capsule->transform().position();
        if (!ahead(p.z)) continue;
        capsules.push_back({.kind = SeenKind::Capsule,
                            .x = p.x,
                            .z = p.z,
                            .halfWidth = 0.9f,
                            .halfDepth = 0.9f,
                            .value = capsule->currentHp});
    }
    // The guns meet a capsule only once those in front of it, in its file across the row, are gone.
    for (SeenThing& c : capsules) {
        // Adds up the hit points of capsules that are nearer and less than one half width away in
        // x; a capsule never counts itself, as its z is not below its own. In one file at z 10, 12
        // and 14 with 5, 8 and 6 points, 5, then 13, are added for the second and third.
        for (const SeenThing& other : capsules)
            if (other.z < c.z && std::fabs(other.x - c.x) < c.halfWidth) c.before += other.value;
        add(c);
    }
    // Dropped money is a coin too, whatever made it.
    const float coinHalfWidth = RoomOf(catalog, Templates::Money).halfWidth;
    for (platform::GameObject* coin : scene.FindGameObjectsWithTag(Corvane::Core::Tags::Money)) {
        // A coin attached beneath the player moves along with the runner and is no longer
        // something to steer for.
        if (!coin->activeInHierarchy() || coin->transform().IsChildOf(player->transform())) continue;
        // The money inside a finish capsule is only for the taking once the capsule bursts.
        if (const auto* capsule = coin->GetComponentInParent<Corvane::FinishCapsule>(true))
            if (!capsule->hasBurst()) continue;
        const glm::vec3 p = coin->transform().position();
        if (!ahead(p.z)) continue;
        add({.kind = SeenKind::Coin, .x = p.x, .z = p.z, .halfWidth = coinHalfWidth});
    }
    // The list is grouped by kind and not sorted by distance, so a caller that wants the nearest
    // thing has to compare z itself.
    return view;
}

}  // namespace app
