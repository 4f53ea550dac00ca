#include "content/game_content.h"

#include "content/end_screens.h"
#include "content/feedbacks.h"
#include "content/hud.h"
#include "content/level_catalog.h"
#include "content/level_templates.h"
#include "content/level_themes.h"
#include "content/money_templates.h"
#include "content/palette.h"
#include "content/player_templates.h"
#include "content/scene_records.h"
#include "content/scenery_builder.h"
#include "content/scenery_templates.h"
#include "content/sounds.h"
#include "content/stair_templates.h"
#include "content/ui_builder.h"
#include "content/weapon_templates.h"
#include "core/boot_screen.h"
#include "core/core.h"
#include "core/debugger.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/pause_menu.h"
#include "core/sdk.h"
#include "core/ui_manager.h"
#include "kit/swipe_hint.h"
#include "kit/tutorial_sm.h"
#include "level/level_editor.h"
#include "level/run_log.h"
#include "platform/engine/engine.h"
#include "platform/input/finger_gestures.h"
#include "platform/motion/tween_manager.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller_sm.h"
#include "scenery/scenery_dresser.h"

namespace content {
namespace {

constexpr float kTrackLength = 420.0f;
// Past the last packaged level the levels start over from here: the mixed levels, not the ones
// that teach one idea each.
constexpr int kFirstLevelAfterLoop = 15;

void BuildBootScene(platform::Scene& scene) {
    platform::Canvas& canvas = Ui::MakeCanvas(scene, "BootCanvas");
    platform::Transform& root = canvas.transform();
    platform::Image& backdrop =
        Ui::Panel(root, "Backdrop", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}}, Palette::SkyTop, 0);
    backdrop.rectTransform().Stretch();
    // White replaces the panel's own SkyTop tint, so that the gradient set next supplies the
    // colours.
    backdrop.color = glm::vec4(1.0f);
    backdrop.sprite = platform::Texture::Gradient(Palette::SkyBottom, Palette::SkyTop, 128);
    Ui::Icon(root, "Coin", {{0.5f, 0.5f}, {0, 330}, {220, 220}}, platform::UiIcon::Coin);
    Ui::Label(root, "Title", {{0.5f, 0.5f}, {0, 120}, {1000, 260}}, "RUNSHOT", 200);
    Ui::Label(root, "Tagline", {{0.5f, 0.5f}, {0, -60}, {1000, 100}}, "run · shoot · climb", 64);
    canvas.gameObject().AddComponent<Corvane::Core::BootScreen>();
}

void BuildGameScene(platform::Scene& scene, const GameOptions& options,
                    const std::shared_ptr<const GameRecords>& records,
                    std::shared_ptr<const Corvane::Tools::LevelEditor::LevelTemplateCatalog> catalog) {
    // Each game scene keeps the log of its own level: the report tells of the scene it reads.
    scene.AddModule<Corvane::Tools::LevelEditor::RunLog>();
    // Before anything is built: the shop, the runner and its guns read them.
    scene.AddModule<SceneRecords>(records);
    // Creation order matters: the HUD registers before the game data writes the money text.
    Hud hud = BuildHud(scene);
    platform::GameObject& services = scene.CreateGameObject("GameServices");
    auto& gameData = services.AddComponent<Corvane::Core::GameData>();
    // The developer speed control (scroll wheel) is for debug builds of the remote config only.
    gameData.DynamicGameSpeed =
        Corvane::Core::ReadRemote(scene.services().remoteConfig, Corvane::Core::RemoteKeys::Debugger);
    // Looked up through the colour table: green takes entry 2, yellow 1, purple 0.
    gameData.levelBlocksMaterials = {platform::Material("Lit", Palette::BlockPurple),
                                     platform::Material("Lit", Palette::BlockYellow),
                                     platform::Material("Lit", Palette::BlockGreen)};
    services.AddComponent<Corvane::Core::SDK>();
    services.AddComponent<Corvane::Core::Debugger>();
    services.AddComponent<platform::LeanTouch>();

    platform::Transform& startView = BuildCameraAndLight(scene);
    platform::MeshRenderer& land = BuildTrack(scene, kTrackLength);
    Quenmark::CORE::SceneryDresser& scenery = BuildScenery(scene);
    scenery.land = land;
    BuildFeedbacks(scene, &startView);

    platform::GameObject& levelParent = scene.CreateGameObject("Level");
    auto& editor =
        scene.CreateGameObject("LevelEditor").AddComponent<Corvane::Tools::LevelEditor::LevelEditor>();
    editor.levelParent = levelParent.transform();
    editor.catalog = std::move(catalog);

    // Made before the runner, so it starts first: the runner's start reports its upgrades with
    // the level the manager has chosen.
    auto& levels = scene.CreateGameObject("LevelManager").AddComponent<Corvane::Core::LevelManager>();
    levels.LevelListType = Corvane::Core::LevelManager::LevelListTypes::DataAssetFromFolder;
    levels.SOFolderPath = "Levels";
    levels.startIndexAfterLoop = kFirstLevelAfterLoop;
    levels.levelsFolderOverride = options.levelsDir;
    if (options.level) {
        levels.customLevel = true;
        levels.customLevelNo = *options.level;
    }

    BuildPlayer(scene);
    // Coins spin and bob only within sight of the runner. Farther than any packaged level runs, a
    // coin is a pixel or two on a phone; on the longest levels most rest until the runner nears.
    constexpr float kLooksRadius = 400.0f;
    if (platform::GameObject* player = scene.Find(Corvane::Core::Templates::Player))
        platform::TweenManager::Of(scene).SetLooksFocus(&player->transform(), kLooksRadius);
    ConnectWeaponBar(scene, hud, gameData);
    BuildEndScreens(scene, &hud.ui->panelGame->gameObject());

    // Each level dresses the scenery in its own look once it is built (the pillars stand by then).
    platform::Ref<Quenmark::CORE::SceneryDresser> dresser = scenery;
    levels.OnLevelLoad.AddPersistentListener(levels, [&levels, dresser] {
        if (dresser) dresser->Dress(LookOf(ThemeOfLevel(levels.builtLevelIndex())));
    });

    // The start control begins the run; the run's start hides the start screen.
    platform::Ref<platform::GameObject> startScreen = hud.startScreen;
    hud.startButton->onClick.AddPersistentListener(levels, [&levels] { levels.StartGame(); });
    hud.startButton->onClick.AddPersistentListener(levels, [] {
        if (auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get())
            player->ChangeState("Move");
    });
    levels.OnLevelStart.AddPersistentListener(levels, [] {
        if (Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get()) data->SetInitials();
    });
    levels.OnLevelStart.AddPersistentListener(levels, [startScreen] {
        if (startScreen) startScreen->SetActive(false);
    });

    scene.CreateGameObject("Tutorial").AddComponent<Corvane::Tutorial::TutorialSM>();
    auto& hint = scene.CreateGameObject("SwipeHintDriver").AddComponent<Corvane::Tutorial::SwipeHint>();
    hint.hint = hud.swipeHint;
    if (platform::Transform* hand = hud.swipeHint->transform().Find("Hand"))
        hint.hand = hand->gameObject().GetComponent<platform::RectTransform>();
}

}  // namespace

RegisteredContent RegisterGameContent(platform::Engine& engine, const GameOptions& options) {
    std::shared_ptr<const GameRecords> records = GameRecords::Load(engine.resources());
    // Clips are made once, at the mixer's rate, and found by name.
    content::SoundLibrary(engine.audio().sampleRate()).AddTo(engine.audio());
    if (options.tutorialFinished)
        Corvane::Core::WriteSetting(engine.settings(), Corvane::Core::SettingKeys::TutorialFinished,
                                    *options.tutorialFinished);
    auto catalog =
        std::make_shared<const Corvane::Tools::LevelEditor::LevelTemplateCatalog>(GameLevelTemplates());
    catalog->RegisterTemplates(engine.templates());
    RegisterFinishSlotTemplate(engine.templates());
    RegisterWeaponTemplates(engine.templates());
    RegisterPlayerTemplates(engine.templates());
    RegisterMoneyTemplates(engine.templates());
    RegisterStairTemplates(engine.templates());
    engine.scenes().Register(0, "Boot", BuildBootScene);
    engine.scenes().Register(1, "Game", [options, records, catalog](platform::Scene& scene) {
        BuildGameScene(scene, options, records, catalog);
    });
    return {records, catalog};
}

// Does nothing in a scene without a pause menu; the boot scene's builder adds none.
void PauseGame(platform::Engine& engine) {
    if (auto* pause = engine.scene().FindObjectOfType<Corvane::Core::PauseMenu>()) pause->Pause();
}

// Reads false when the scene has no pause menu, so the caller can ask at any time.
bool QuitRequested(platform::Engine& engine) {
    auto* pause = engine.scene().FindObjectOfType<Corvane::Core::PauseMenu>();
    return pause && pause->quitRequested();
}

}  // namespace content
