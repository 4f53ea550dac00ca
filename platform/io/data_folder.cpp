/*
 * Picks the folder for written files and the folder for assets, each in two layers: a function
 * that takes its inputs as arguments, and a wrapper that gets them from the environment or /proc.
 * DataFolder chooses the path, lets MoveOldSaves bring earlier files into it, and only then
 * creates it. That order matters, because MoveOldSaves does nothing once the save folder exists.
 */
#include "platform/io/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

#ifndef RUNSHOT_BUILD_DIR
#define RUNSHOT_BUILD_DIR ""  // no build folder to read a source tree from
#endif

namespace platform {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    if (auto home = Env("HOME"); home && !home->empty()) return home;
    // No HOME (a service, a bare CI shell): ask the password database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> GameFolder(const std::optional<std::string>& xdgDataHome,
                                                const std::optional<std::string>& home) {
    // An empty path is not absolute either, so unset, empty and relative values all fall through
    // to the home folder.
    if (xdgDataHome && std::filesystem::path(*xdgDataHome).is_absolute())
        return std::filesystem::path(*xdgDataHome) / "runshot";
    if (home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "runshot";
    return std::nullopt;
}

std::filesystem::path ChooseDataFolder(const std::optional<std::string>& dataDirOption,
                                       const std::optional<std::string>& xdgDataHome,
                                       const std::optional<std::string>& home) {
    // The option is used exactly as given, with no save/ added below it.
    if (dataDirOption && !dataDirOption->empty()) return *dataDirOption;
    if (auto game = GameFolder(xdgDataHome, home)) return *game / "save";
    // Nowhere better to go: beside the working folder, so the run still has a place.
    return std::filesystem::path("runshot-data");
}

int MoveOldSaves(const std::filesystem::path& gameFolder, const std::filesystem::path& saveFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error while looking also stops the move, since the folder might be there.
    if (fs::exists(saveFolder, ec) || ec) return 0;  // moved before, or begun anew: left alone
    // A sibling of the usual save folder, so the last step is a single rename within one
    // directory.
    const fs::path filling = gameFolder / ".save-moving";
    // The names are collected first because renaming entries while iterating could upset the
    // directory listing.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(gameFolder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        // Matching by prefix also takes companions such as settings.db-wal, which must stay with
        // their database.
        if (name == "analytics.jsonl" || name.starts_with("settings.db") || name.starts_with("runshot.log"))
            files.push_back(entry.path());
    }
    // With nothing left to move, a leftover filling folder still goes on to the final rename; that
    // is how an interrupted move finishes.
    if (files.empty() && !fs::is_directory(filling, ec)) return 0;
    fs::create_directories(filling, ec);
    int moved = 0;
    for (const fs::path& file : files) {
        const fs::path target = filling / file.filename();
        if (fs::exists(target, ec)) continue;  // from a move cut short: that one came first
        fs::rename(file, target, ec);
        if (ec) {
            Log::Warning("data folder: {} could not be moved into {} ({})", file.string(),
                         saveFolder.string(), ec.message());
            continue;
        }
        ++moved;
    }
    // Until this succeeds the save folder does not exist, so a later start can try again.
    fs::rename(filling, saveFolder, ec);
    if (ec) {
        Log::Warning("data folder: {} could not be renamed {} ({})", filling.string(), saveFolder.string(),
                     ec.message());
        return 0;
    }
    return moved;
}

std::filesystem::path DataFolder(const std::optional<std::string>& dataDirOption) {
    std::filesystem::path folder = ChooseDataFolder(dataDirOption, Env("XDG_DATA_HOME"), HomeFolder());
    // Only the default location takes over earlier files; a folder named by the option is left as
    // it is.
    if (!dataDirOption || dataDirOption->empty())
        if (auto game = GameFolder(Env("XDG_DATA_HOME"), HomeFolder())) MoveOldSaves(*game, folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        Log::Warning("data folder {}: cannot be created ({})", folder.string(),
                     ec ? ec.message() : "a file of that name is in the way");
    return folder;
}

std::filesystem::path AssetsFolderFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildTreeAssets,
                                      const std::filesystem::path& buildFolder) {
    namespace fs = std::filesystem;
    if (executable.empty()) return buildTreeAssets;
    std::error_code ec;
    const fs::path installed = executable.parent_path().parent_path() / "share" / "runshot" / "assets";
    // Looks for Levels inside, so a bare assets folder does not count as an install.
    if (fs::is_directory(installed / "Levels", ec)) return installed;
    // A program in the folder it was built in reads the source tree it was built from.
    const fs::path program = fs::weakly_canonical(executable, ec);
    // Both paths are resolved through symlinks before being compared. With a build folder
    // /src/build, /src/build/bin/runshot becomes bin/runshot and counts as inside, while
    // /usr/bin/runshot becomes ../../usr/bin/runshot and does not.
    const fs::path build = fs::weakly_canonical(buildFolder, ec);
    const fs::path inside = program.lexically_relative(build);
    if (!buildFolder.empty() && !inside.empty() && *inside.begin() != "..") return buildTreeAssets;
    return installed;
}

std::filesystem::path AssetsFolder(const std::filesystem::path& buildTreeAssets) {
    std::error_code ec;
    // If the link cannot be read, an empty path is passed on, which selects buildTreeAssets.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return AssetsFolderFor(ec ? std::filesystem::path() : self, buildTreeAssets, RUNSHOT_BUILD_DIR);
}

}  // namespace platform
