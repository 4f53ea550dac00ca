// A level file played: written to a level folder, built into a headless game scene and run for a
// few frames with the built-in player running, as `runshot --headless --levels DIR` would.
#include "app/autoplay.h"
#include "app/backends.h"
#include "app/options.h"
#include "content/game_content.h"
#include "platform/engine/engine.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr int kGameScene = 1;
constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    platform::Engine engine{[] {
        platform::EngineConfig c;
        c.assetsDir = RUNSHOT_ASSETS_DIR;
        c.backends = app::ProgramBackends(false);
        return c;
    }()};
    app::Autoplay autoplay{[] {
        app::Options o;
        o.autoplay = true;
        return o;
    }()};
    Game() {
        content::GameOptions game;
        game.level = 0;
        game.levelsDir = fuzz::ScratchFolder();
        game.tutorialFinished = true;
        content::RegisterGameContent(engine, game);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static Game game;
    fuzz::WriteScratch("Level 0.json", fuzz::Text(data, size));
    game.engine.scenes().LoadSceneNow(kGameScene);
    game.autoplay.OnGameSceneStart(game.engine.scene());
    game.engine.RunHeadless(kFrame, 6 * kFrame, nullptr, [] { game.autoplay.BeforeFrame(game.engine); });
    return 0;
}
