#pragma once
// Remote configuration: key -> text or bool, read once at launch from a JSON object
// (remote_config.json or --remote-config). Every getter takes the default the game
// uses when the service has no value, so a missing or broken file changes nothing.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "platform/io/text_file.h"

namespace platform {

class RemoteConfig {
  public:
    // Replaces every value with the file's. No file: every default, silently.
    // A malformed file (a number past a double's range included), a top level that is not an
    // object, or a path that can't be read as a file: a warning naming the file and the fault,
    // every default, and false.
    bool LoadFile(const std::filesystem::path& path);
    // The fault of the last LoadFile, empty when it succeeded.
    const std::string& lastError() const { return lastError_; }
    // Whether that fault was the file itself rather than what it says: a folder, a pipe or a
    // device in its place, one larger than kFileLimit, or one that can't be read.
    bool unreadable() const { return unreadable_; }

    // Far above any real configuration: a handful of keys and lists.
    static constexpr TextFileLimit kFileLimit{1 << 20, "remote config"};

    // A value of another kind than asked for gives the default (warned once per key).
    // Numbers in the file read as their text ("5", "1.5").
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;
    bool Has(const std::string& key) const;

    // Scripted configuration for tests and tools.
    void Set(const std::string& key, const std::string& value);
    void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
    void Set(const std::string& key, bool value);
    void Clear();

  private:
    // A JSON value that is neither text, number nor bool is kept by its kind name so
    // that reading it can say what was found.
    struct Other {
        std::string kind;
    };
    using Value = std::variant<std::string, bool, Other>;

    void WarnWrongKind(const std::string& key, const Value& value, const char* wanted) const;

    std::map<std::string, Value> values_;
    std::string source_ = "scripted config";
    std::string lastError_;
    bool unreadable_ = false;
    mutable std::set<std::string> warned_;
};

}  // namespace platform
