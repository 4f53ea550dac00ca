/*
 * Lists a directory once, when the object is built, and afterwards serves level texts by number.
 * The constructor files names away as playable numbers or as skipped JSON files, and keeps a
 * problem with the folder as text in fault_, so a caller looks at fault() before using the rest.
 * Reading goes the other way: the number is turned back into a file name, and that entry is
 * checked afresh at each read because the disk may have changed since the listing.
 */
#include "level/level_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/io/text_file.h"

namespace Corvane::Tools::LevelEditor {

namespace fs = std::filesystem;

std::optional<int> LevelFolder::NumberOf(const std::string& fileName) {
    constexpr std::string_view kPrefix = "Level ", kSuffix = ".json";
    // At least one character must remain between prefix and suffix, or the length computed below
    // would wrap around. "Level 12.json" has 13 characters; less 6 and 5, that leaves the two of
    // "12".
    if (fileName.size() <= kPrefix.size() + kSuffix.size() || !fileName.starts_with(kPrefix) ||
        !fileName.ends_with(kSuffix))
        return std::nullopt;
    const std::string_view digits(fileName.data() + kPrefix.size(),
                                  fileName.size() - kPrefix.size() - kSuffix.size());
    // Plain decimal digits; "Level 01.json" would be a second name for level 1.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Digits alone may still not fit an int: "Level 99999999999.json" makes from_chars report a
    // range error, and the name then counts as no level.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

LevelFolder::LevelFolder(fs::path dir) : dir_(std::move(dir)) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir_, ec);
    if (!fs::exists(status)) {
        fault_ = fmt::format("levels folder {}: does not exist", dir_.string());
        return;
    }
    if (!fs::is_directory(status)) {
        fault_ = fmt::format("levels folder {}: is not a folder", dir_.string());
        return;
    }
    // With an error_code, a failing step ends the loop instead of throwing; ec is examined once
    // the loop is over.
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (auto n = NumberOf(name)) {
            numbers_.push_back(*n);
            continue;
        }
        std::string extension = it->path().extension().string();
        // The lambda takes unsigned char because tolower is undefined for negative values other
        // than EOF. Lower-casing lets "LEVEL 1.JSON" be reported as skipped too.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (extension == ".json") skipped_.push_back(name);
    }
    std::sort(skipped_.begin(), skipped_.end());
    if (ec) {
        fault_ = fmt::format("levels folder {}: cannot be read ({})", dir_.string(), ec.message());
        return;
    }
    // Directory order is unspecified, and Has needs ascending numbers for its binary search.
    std::sort(numbers_.begin(), numbers_.end());
    if (numbers_.empty())
        fault_ = fmt::format("levels folder {}: holds no \"Level N.json\" file", dir_.string());
}

std::string LevelFolder::SkippedWarning() const {
    if (skipped_.empty()) return {};
    std::string names;
    for (const std::string& n : skipped_)
        names += (names.empty() ? "" : ", ") + n;
    return fmt::format(
        "levels folder {}: skipped {} file{} not named \"Level N.json\" (N a whole number from 0, no "
        "leading zeros): {}",
        dir_.string(), skipped_.size(), skipped_.size() == 1 ? "" : "s", names);
}

bool LevelFolder::Has(int number) const {
    return std::binary_search(numbers_.begin(), numbers_.end(), number);
}

fs::path LevelFolder::PathOf(int number) const {
    return dir_ / fmt::format("Level {}.json", number);
}

std::optional<std::string> LevelFolder::Read(int number, std::string& error) const {
    const fs::path path = PathOf(number);
    std::error_code ec;
    // Looks at the entry itself without following a link, so a link whose target is gone is not
    // mistaken for an absent file.
    const fs::file_status link = fs::symlink_status(path, ec);
    if (!fs::exists(link)) {
        error = fmt::format("{}: no such level file", path.string());
        return std::nullopt;
    }
    if (fs::is_symlink(link)) {
        // A link may point at another file of the folder, never out of it.
        const fs::path target = fs::weakly_canonical(path, ec);
        const fs::path root = fs::weakly_canonical(dir_, ec);
        // Compares whole path components: the target is inside only if every component of the root
        // was matched, so "levels2" does not pass for "levels".
        const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
        if (ec || r != root.end()) {
            error = fmt::format("{}: a link leading out of the levels folder", path.string());
            return std::nullopt;
        }
    }
    // This status follows links, so the two tests below judge what the link points at.
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
        error = fmt::format("{}: is a folder, not a level file", path.string());
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = fmt::format("{}: is not a regular file (a pipe, a device or a broken link)", path.string());
        return std::nullopt;
    }
    std::string fault;
    std::optional<std::string> text = platform::ReadTextFile(path, kFileLimit, fault);
    if (!text) error = fmt::format("{}: {}", path.string(), fault);
    return text;
}

}  // namespace Corvane::Tools::LevelEditor
