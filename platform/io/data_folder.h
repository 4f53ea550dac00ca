#pragma once
// Where the game keeps what it writes (settings.db, analytics.jsonl, runshot.log) and where it
// finds the assets it reads.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The --data-dir option if given (the folder holding settings.db itself), else save/ in the game's
// folder: $XDG_DATA_HOME/runshot/save, else ~/.local/share/runshot/save. Created if missing; a
// folder that cannot be created is warned about and still returned (the stores then fall back with
// their own warnings). Files that older versions kept directly in the game's folder move into
// save/ first (MoveOldSaves).
std::filesystem::path DataFolder(const std::optional<std::string>& dataDirOption);

// The same choice without touching the environment or the disk. An empty or
// relative XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
std::filesystem::path ChooseDataFolder(const std::optional<std::string>& dataDirOption,
                                       const std::optional<std::string>& xdgDataHome,
                                       const std::optional<std::string>& home);

// The game's folder under the XDG data home ($XDG_DATA_HOME/runshot, else ~/.local/share/runshot),
// which an install into ~/.local shares with the assets (share/runshot/assets): the player's files
// live in its save/, so that deleting save/ starts over and leaves the game whole.
std::optional<std::filesystem::path> GameFolder(const std::optional<std::string>& xdgDataHome,
                                                const std::optional<std::string>& home);

// Moves the player's files that older versions kept directly in `gameFolder` (settings.db with
// SQLite's files beside it and any copies moved aside, analytics.jsonl, runshot.log) into
// `saveFolder`, once: only while `saveFolder` does not exist yet, never over a file, and never by
// copying. The folder is filled under another name and renamed, so a move cut short by a crash
// finishes at the next start. Returns how many files moved.
int MoveOldSaves(const std::filesystem::path& gameFolder, const std::filesystem::path& saveFolder);

// Where the packaged assets are: next to an installed program (<prefix>/bin/runshot reads
// <prefix>/share/runshot/assets) when that folder exists; else, for a program run from the build
// folder it was built in, `buildTreeAssets` (the source tree's assets). An installed program never
// reads a build tree: without its own assets it gets the installed path, which does not exist, for
// the caller to name.
std::filesystem::path AssetsFolder(const std::filesystem::path& buildTreeAssets);
// The same choice for a program at `executable` built in `buildFolder`. An unknown executable (no
// /proc, as in the browser) gets `buildTreeAssets`.
std::filesystem::path AssetsFolderFor(const std::filesystem::path& executable,
                                      const std::filesystem::path& buildTreeAssets,
                                      const std::filesystem::path& buildFolder);

}  // namespace platform
