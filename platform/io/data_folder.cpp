/*
 * Picks the folder for written data and the folder for packaged assets. Each choice is split in
 * two: DataFolder and AssetsFolder gather facts from the environment and the running process, then
 * pass them to ChooseDataFolder and AssetsFolderFor, which apply the order of preference.
 * Filesystem calls that can fail take an error_code, so a failure leads to a warning or a fallback
 * instead of an exception.
 */
#include "platform/io/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFolder() {
    // An empty HOME counts as unset.
    if (auto home = Env("HOME"); home && !home->empty()) return home;
    // No HOME (a service, a bare CI shell): ask the password database.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

std::filesystem::path ChooseDataFolder(const std::optional<std::string>& dataDirOption,
                                       const std::optional<std::string>& xdgDataHome,
                                       const std::optional<std::string>& home) {
    // The option is used exactly as given, while the next two choices get a subfolder appended.
    if (dataDirOption && !dataDirOption->empty()) return *dataDirOption;
    // An empty path is not absolute, so this one test rejects both empty and relative values.
    if (xdgDataHome && std::filesystem::path(*xdgDataHome).is_absolute())
        return std::filesystem::path(*xdgDataHome) / "runshot";
    if (home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "runshot";
    // Nowhere better to go: beside the working folder, so the run still has a place.
    return std::filesystem::path("runshot-data");
}

std::filesystem::path DataFolder(const std::optional<std::string>& dataDirOption) {
    std::filesystem::path folder = ChooseDataFolder(dataDirOption, Env("XDG_DATA_HOME"), HomeFolder());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        Log::Warning("data folder {}: cannot be created ({})", folder.string(),
                     ec ? ec.message() : "a file of that name is in the way");
    return folder;
}

std::filesystem::path AssetsFolderFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildTreeAssets) {
    std::error_code ec;
    // Two steps up from the program: /opt/bin/runshot gives /opt/share/runshot/assets.
    const std::filesystem::path installed =
        executable.parent_path().parent_path() / "share" / "runshot" / "assets";
    // An empty executable would make the installed path relative to the working folder, hence the
    // check before probing for Levels.
    if (!executable.empty() && std::filesystem::is_directory(installed / "Levels", ec)) return installed;
    return buildTreeAssets;
}

std::filesystem::path AssetsFolder(const std::filesystem::path& buildTreeAssets) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link becomes an empty path, which selects buildTreeAssets.
    return AssetsFolderFor(ec ? std::filesystem::path() : self, buildTreeAssets);
}

}  // namespace platform
