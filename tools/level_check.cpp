// Checks level files the way the game reads them: every "Level N.json" in the folders given (or
// the packaged assets/Levels) must parse, name only known templates and carry object parameters.
// Prints one line per file; exits 1 when any file can't be used.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "content/game_content.h"
#include "level/level_data.h"
#include "platform/engine/engine.h"
#include "platform/io/resources.h"

#ifndef RUNSHOT_ASSETS_DIR
#define RUNSHOT_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i)
        folders.emplace_back(argv[i]);
    if (folders.empty()) folders.emplace_back(std::filesystem::path(RUNSHOT_ASSETS_DIR) / "Levels");

    platform::Engine engine;
    content::RegisterGameContent(engine);
    int bad = 0;
    int checked = 0;
    for (const auto& folder : folders) {
        platform::Resources levels(folder);
        const auto names = levels.List("");
        if (names.empty()) fmt::print("{}: no level files\n", folder.string());
        for (const std::string& name : names) {
            const platform::TextResource text = levels.ReadText(name);
            ++checked;
            Corvane::Tools::LevelEditor::LevelData data;
            const std::string file = text.file.empty() ? name : text.file.filename().string();
            if (!text) {
                fmt::print("{}\n", text.error);
                ++bad;
                continue;
            }
            if (auto r = Corvane::Tools::LevelEditor::LevelData::Parse(*text.text, file, data,
                                                                       &engine.templates());
                !r) {
                fmt::print("{}\n", r.error());
                ++bad;
                continue;
            }
            fmt::print("{}: ok, {} objects\n", file, data.levelObjects.size());
        }
    }
    fmt::print("{} of {} level files usable\n", checked - bad, checked);
    return bad == 0 ? 0 : 1;
}
