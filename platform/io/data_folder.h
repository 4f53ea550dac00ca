#pragma once
// Where the game keeps what it writes (settings.db, analytics.jsonl).
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The --data-dir option if given, else $XDG_DATA_HOME/runshot, else
// ~/.local/share/runshot. Created if missing; a folder that cannot be created is
// warned about and still returned (the stores then fall back with their own warnings).
std::filesystem::path DataFolder(const std::optional<std::string>& dataDirOption);

// The same choice without touching the environment or the disk. An empty or
// relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
std::filesystem::path ChooseDataFolder(const std::optional<std::string>& dataDirOption,
                                       const std::optional<std::string>& xdgDataHome,
                                       const std::optional<std::string>& home);

// Where the packaged assets are: next to an installed program (<prefix>/bin/runshot reads
// <prefix>/share/runshot/assets) when that folder exists, else `buildTreeAssets` (the source
// tree's assets, for a program run from its build folder).
std::filesystem::path AssetsFolder(const std::filesystem::path& buildTreeAssets);
// The same choice for a program at `executable`.
std::filesystem::path AssetsFolderFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildTreeAssets);

}  // namespace platform
