#pragma once
// Packaged resources under the assets folder, addressed by relative paths without
// extension ("Levels/Level 3", "GateMaterials/Red"). No path, however written or
// linked, reaches outside that folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/text_file.h"

namespace platform {

struct TextResource {
    std::optional<std::string> text;  // empty when it could not be read
    std::filesystem::path file;       // the file read, when one was found
    std::string error;                // what went wrong, naming the resource

    explicit operator bool() const { return text.has_value(); }
};

// Data records are a few kilobytes; a megabyte is far above any of them.
inline constexpr TextFileLimit kDataFileLimit{1 << 20, "data file"};

class Resources {
  public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file system path of a resource path, or nothing (with a warning naming the
    // path) for an absolute path, a ".." component, or a path that leads outside the
    // root once normalised, symbolic links included. The target need not exist.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;

    // Tries "<path>.json", "<path>.txt", then the path as written; a file larger than
    // kDataFileLimit is an error.
    TextResource ReadText(std::string_view path) const;
    // Whether ReadText would find a file.
    bool Exists(std::string_view path) const;
    // Names without extension of the files in a resource folder, in natural order
    // ("Level 2" before "Level 10"); empty when the folder does not exist.
    std::vector<std::string> List(std::string_view folder) const;

    // Natural order: digit runs compare by value, the rest ignoring case.
    static bool NaturalLess(std::string_view a, std::string_view b);

  private:
    std::optional<std::filesystem::path> FindFile(std::string_view path) const;
    bool Inside(const std::filesystem::path& canonical) const;
    // Normalises root/relative; nothing (and why) when it leaves the root.
    std::optional<std::filesystem::path> Check(const std::filesystem::path& relative, std::string& why) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
};

// A data file read for a record: its text, and the name its errors begin with ("Player.json").
struct DataText {
    std::string text;
    std::string source;
};
// Reads the resource `path` ("Data/Player"); nothing, with `error` naming it, when it can't be read.
std::optional<DataText> ReadDataText(const Resources& resources, std::string_view path, std::string& error);

}  // namespace platform
