// A level file's text, checked as the level checker checks it and opened as the editor opens it:
// any text gives diagnostics, never a crash, and a level the editor opens saves as a file it
// opens again to the same text.
#include <cstdlib>
#include <memory>

#include "app/backends.h"
#include "content/game_content.h"
#include "editor/game_template_reference.h"
#include "editor/level_edit_session.h"
#include "level/level_checker.h"
#include "platform/engine/engine.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

struct Checker {
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<editor::LevelEditSession> session;
    std::unique_ptr<Corvane::Tools::LevelEditor::LevelChecker> checker;

    Checker() {
        platform::EngineConfig config;
        config.assetsDir = RUNSHOT_ASSETS_DIR;
        config.backends = app::ProgramBackends(false);
        engine = std::make_unique<platform::Engine>(config);
        const content::RegisteredContent registered = content::RegisterGameContent(*engine);
        const auto reference = editor::DescribeGameTemplates(*engine, registered);
        checker = std::make_unique<Corvane::Tools::LevelEditor::LevelChecker>(reference, &engine->templates());
        session = std::make_unique<editor::LevelEditSession>(reference, &engine->templates());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static Checker c;
    const std::string_view text = fuzz::Text(data, size);
    for (const auto& d : c.checker->Check(text))
        if (d.message.empty()) std::abort();
    if (!c.session->Open(text).ok()) return 0;
    const std::string saved = c.session->Text();
    if (!c.session->Open(saved).ok() || c.session->Text() != saved) std::abort();
    c.session->Check();
    return 0;
}
