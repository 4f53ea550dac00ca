#pragma once
// The player: its state machine (Idle, Move, Climb, Stop) and the run's statistics — fire rate,
// range, bonus damage, height in feet and income. Loads the upgrades at start, places the player,
// the level and the ground at the stored height, keeps the weapon-progress HUD current and sizes
// the conveyor belt up to the farthest stair machine. What it meets sees it as the Runner
// (core/runner.h); the program and the end screens reach it through `instance`.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/names.h"
#include "core/runner.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"
#include "player/player_tuning.h"
#include "states/state_machine.h"

namespace platform {
class GameObject;
class MeshRenderer;
class Text;
class TextMesh;
class Transform;
}  // namespace platform

namespace Corvane {
class StairMachine;
}
namespace Corvane::Tools::Player {
class PlayerMovementController;
}
namespace Corvane::Tools::SP_Guns {
class GunController;
}

namespace Corvane::Tools::States {

class PlayerControllerSM : public StateMachine, public Corvane::Runner {
  public:
    using GunController = Corvane::Tools::SP_Guns::GunController;

    // The controller created last.
    static inline platform::Ref<PlayerControllerSM> instance;

    // Builds a state for this controller.
    using StateFactory = std::function<std::shared_ptr<State>(PlayerControllerSM&)>;

    // --- authored ---
    platform::Ref<Corvane::Tools::Player::PlayerMovementController> playerMoveController;
    // Entry 0 is the player's own gun; picked-up guns are appended.
    std::vector<platform::Ref<GunController>> gunController;
    std::string simpleGround = Core::Templates::Ground;  // template of a fresh stretch of ground
    platform::Ref<platform::GameObject> activeGround;
    platform::Ref<platform::GameObject> activeLevel;
    platform::Ref<platform::GameObject> finishCamera;
    std::string conveyorGO = Core::Templates::Conveyor;  // template of a conveyor belt
    platform::Ref<platform::GameObject> activeConveyor;
    // Speed, steering bounds by gun count, push backs and camera; the template sets it from the
    // assets' record.
    PlayerTuning tuning;

    // --- statistics --- (fire rate, range, value, height and income are the Runner's)
    float baseSpeed = 0.0f;
    float earnedTotalMoneyCount = 0.0f;
    float climbedStairAmaount = 0.0f;
    float previousStairAmaount = 0.0f;
    float nextTargetStairAmaount = 0.0f;
    int highScoreIndex = 0;
    float weaponProgressFillAmaount = 1.0f;
    Corvane::PowerType collisionType = Corvane::PowerType::FIRERATE;
    platform::Ref<Corvane::StairMachine> myCurrentSequence;
    // The farthest stair machine, once found.
    platform::Ref<Corvane::StairMachine> lastSequence;
    // Every stair machine active in the scene shortly after start.
    std::vector<platform::Ref<Corvane::StairMachine>> allSequence;
    Corvane::SequenceType sequenceType = Corvane::SequenceType::EMPTY;
    std::string dollarBlastparticle = Core::Templates::DollarBlast;  // template

    // --- HUD ---
    platform::Ref<platform::TextMesh> T_height;
    std::string text_Money = Core::Templates::MoneyText;  // template
    platform::Ref<platform::Text> currentWeaponHeight;
    platform::Ref<platform::Text> targetWeaponHeight;
    platform::Ref<platform::Text> totalStairText;
    platform::Ref<platform::Text> earnedMoneyText;
    platform::Ref<platform::Text> totalText;
    platform::Ref<platform::GameObject> panelGame;
    platform::Ref<platform::GameObject> secCanvas;
    platform::Ref<platform::GameObject> feetCanvas;
    platform::Ref<platform::GameObject> endUpgradeCanvas;
    platform::Ref<platform::Transform> feetCanvasMoveElement;
    bool canPass = false;
    // Raised when the end-of-level tally has counted up (the end screens go on from there).
    platform::EventList<> OnTallyFinished;
    bool isBuy = false;
    bool itMustBeJump = false;
    platform::Ref<platform::GameObject> LevelParent;
    platform::Ref<platform::MeshRenderer> activeGroundMat;
    float offSetY = 0.0f;
    float targetOffSetY = 0.0f;

    using StateMachine::ChangeState;
    // "Idle" (then AdjustPlatform(false)), "Move", and the states registered on this controller;
    // anything else does nothing.
    void ChangeState(const std::string& stateName);
    void ChangeState(const char* stateName) { ChangeState(std::string(stateName)); }
    // Makes ChangeState(name) build a state with `factory`; a later registration of the same name
    // replaces it. The player template registers the states beyond Idle and Move ("Climb",
    // "Stop") on the controller it builds.
    void RegisterState(std::string name, StateFactory factory);

    // Runner: power gates' status changes, the root that push backs move, the level being played.
    void SetStatus(float amount, const std::string& status) override;
    platform::Transform& RunnerTransform() override;
    platform::GameObject* LevelRoot() const override { return LevelParent.get(); }
    // The next control of the end screen: pays the stair bonus now (in the Stop state) and
    // counts the tally up from the next frame.
    void MoveNextPanel();
    // Reloads one stored upgrade (0 Height, 1 Range, 2 Income, 3 FireRate) and reports it.
    void SetUpgradeDatas(int numberButton);
    // Weapon tier and elevation index from the height, HUD icons and texts, and the placement of
    // the player, level, ground and conveyor: at once, or with isBuy by a rise.
    void AdjustPlatform(bool isBuy);
    void AdjustWeaponProgress();
    // The moment the gun evolves to weapon `tier`: the feedback and a banner naming it.
    void AnnounceWeapon(int tier);
    void AdjustHeightCanvasPosition();
    void ActiveConveir();
    void GetLastSequnce();
    void FixedSizeConveir();

    // Gun i of the list, or null when out of range or gone.
    GunController* Gun(size_t index) const;
    int GunCount() const { return static_cast<int>(gunController.size()); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::map<std::string, StateFactory> stateFactories;
};

}  // namespace Corvane::Tools::States
