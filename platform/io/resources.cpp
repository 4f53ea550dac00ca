/*
 * Maps resource names to files below one root folder, reads them as text and lists folders in
 * natural order. A name first passes rules on its spelling, then its links are resolved and the
 * result must still lie under canonicalRoot_. Lookups, reads and existence tests share FindFile,
 * so they agree on which file a name means. Refusals are logged and returned as empty results.
 */
#include "platform/io/resources.h"

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Plain ASCII comparison, independent of the locale and defined for negative char values, which
// std::isdigit is not.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The path rules that need no file system: relative, no "..".
std::optional<std::string> SyntaxFault(const fs::path& path) {
    // The root name is tested separately because a Windows path such as "C:file" has a drive but
    // no root directory.
    if (path.has_root_name() || path.has_root_directory()) return "absolute paths are not allowed";
    // Compares whole components, so a file named "a..b" is accepted.
    for (const auto& part : path)
        if (part == "..") return "'..' is not allowed";
    return std::nullopt;
}

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    // weakly_canonical resolves links but accepts a root that does not exist yet. If it fails, the
    // root is only made absolute and normalized as text.
    canonicalRoot_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    if (ec) canonicalRoot_ = fs::absolute(root_, ec).lexically_normal();
}

bool Resources::Inside(const fs::path& canonical) const {
    // For root /a/assets, /a/assets/x gives "x" and passes, while /a/assets2 gives "../assets2"
    // and fails, which a plain prefix test would let through. An empty result means no relative
    // path exists, as between two drives. The comparison is purely textual, so links must be
    // resolved beforehand.
    fs::path relative = canonical.lexically_relative(canonicalRoot_);
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<fs::path> Resources::Check(const fs::path& relative, std::string& why) const {
    std::error_code ec;
    // Joining an absolute path would replace the root, so callers run SyntaxFault first.
    fs::path resolved = fs::weakly_canonical(canonicalRoot_ / relative, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    if (!Inside(resolved)) {
        why = "it leads outside the assets folder";
        return std::nullopt;
    }
    return resolved;
}

// Does not require the path to exist; List tests for a folder itself. Both kinds of refusal end in
// the one warning below.
std::optional<fs::path> Resources::Resolve(std::string_view path) const {
    fs::path relative{std::string(path)};
    std::string why;
    if (auto fault = SyntaxFault(relative)) {
        why = *fault;
    } else if (auto resolved = Check(relative, why)) {
        return resolved;
    }
    Log::Warning("resource path '{}' refused: {}", path, why);
    return std::nullopt;
}

std::optional<fs::path> Resources::FindFile(std::string_view path) const {
    if (auto fault = SyntaxFault(fs::path{std::string(path)})) {
        Log::Warning("resource path '{}' refused: {}", path, *fault);
        return std::nullopt;
    }
    const std::string base(path);
    // The order decides between files of the same name: "a" finds a.json before a.txt, and the
    // bare name comes last.
    for (const std::string& candidate : {base + ".json", base + ".txt", base}) {
        std::error_code ec;
        fs::path direct = canonicalRoot_ / candidate;
        // Looks at the link itself rather than its target, so a link leading outside reaches Check
        // and is reported.
        if (!fs::exists(fs::symlink_status(direct, ec))) continue;
        std::string why;
        auto resolved = Check(candidate, why);
        if (!resolved) {
            Log::Warning("resource path '{}' refused: {}", candidate, why);
            continue;
        }
        // Skips folders. The returned path has its links resolved, so its file name can differ
        // from the one asked for.
        if (fs::is_regular_file(*resolved, ec)) return resolved;
    }
    return std::nullopt;
}

TextResource Resources::ReadText(std::string_view path) const {
    TextResource result;
    auto file = FindFile(path);
    if (!file) {
        result.error = fmt::format("resource '{}' not found in {} (tried '{}.json', '{}.txt', '{}')", path,
                                   root_.string(), path, path, path);
        return result;
    }
    // Set before reading, so a file that was found but could not be read is still named in the
    // result.
    result.file = *file;
    std::string fault;
    result.text = ReadTextFile(*file, kDataFileLimit, fault);
    if (!result.text) result.error = fmt::format("resource '{}': {} {}", path, file->string(), fault);
    return result;
}

// True only for a regular file, never a folder, and a refused name logs a warning here too.
bool Resources::Exists(std::string_view path) const {
    return FindFile(path).has_value();
}

std::vector<std::string> Resources::List(std::string_view folder) const {
    std::vector<std::string> names;
    auto dir = Resolve(folder);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return names;
    for (const auto& entry : fs::directory_iterator(*dir, ec)) {
        const std::string filename = entry.path().filename().string();
        if (filename.empty() || filename[0] == '.') continue;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        // A link to a file elsewhere is not a resource: ReadText would refuse it.
        fs::path resolved = fs::weakly_canonical(entry.path(), entryError);
        if (entryError || !Inside(resolved)) continue;
        // The stem drops the extension, so a.json and a.txt both yield "a"; the duplicate is
        // removed after sorting.
        names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    // unique removes only neighbours, so the sort has to come first. NaturalLess ties only
    // identical strings, which puts duplicates side by side.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Compares runs of digits as numbers and other characters without ASCII case, so "level2" sorts
// before "Level10".
bool Resources::NaturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t endA = i, endB = j;
            while (endA < a.size() && IsDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsDigit(b[endB]))
                ++endB;
            // Leading zeros do not change the value.
            while (i + 1 < endA && a[i] == '0')
                ++i;
            // Stopping one short of the end keeps a digit, so "000" compares as "0".
            while (j + 1 < endB && b[j] == '0')
                ++j;
            std::string_view numberA = a.substr(i, endA - i), numberB = b.substr(j, endB - j);
            // Without leading zeros the longer run is the larger number, and equal lengths compare
            // as text. Nothing is converted to an integer, so long runs cannot overflow.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            i = endA;
            j = endB;
        } else {
            char ca = Lower(a[i]), cb = Lower(b[j]);
            if (ca != cb) return ca < cb;
            ++i;
            ++j;
        }
    }
    // One text ran out first, and the shorter sorts first: "level" comes before "level2".
    if (i < a.size() || j < b.size()) return j < b.size();
    // Equal but for case or leading zeros: any fixed order keeps the sort stable.
    return a < b;
}

// Writes `error` only on failure. On success the file's name without its folder goes along with
// the text.
std::optional<DataText> ReadDataText(const Resources& resources, std::string_view path, std::string& error) {
    TextResource text = resources.ReadText(path);
    if (!text) {
        error = text.error.empty() ? fmt::format("{}: not found", path) : text.error;
        return std::nullopt;
    }
    return DataText{std::move(*text.text),
                    text.file.empty() ? std::string(path) : text.file.filename().string()};
}

}  // namespace platform
