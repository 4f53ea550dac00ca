/*
 * Loads a flat JSON object into a map of typed values and answers lookups from it, falling back to
 * the caller's default. Loading is all or nothing: a fault empties the map and is kept in
 * lastError_. The const getters share warned_, which limits kind mismatches to one warning per key
 * until that key is set again or everything is cleared.
 */
#include "platform/io/remote_config.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/core/log.h"
#include "platform/io/text_file.h"

namespace platform {

bool RemoteConfig::LoadFile(const std::filesystem::path& path) {
    // Clearing first also drops scripted values and earlier faults, so a missing file leaves an
    // empty map and no error.
    Clear();
    source_ = path.string();

    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;

    // Does not touch unreadable_, so only the read failure below, which sets it before calling,
    // reports the file itself as the fault.
    auto reject = [&](std::string fault) {
        values_.clear();
        lastError_ = fmt::format("{}: {}", path.string(), fault);
        Log::Warning("remote config {}: {}; every value takes its default", path.string(), fault);
        return false;
    };

    std::string fault;
    const std::optional<std::string> text = ReadTextFile(path, kFileLimit, fault);
    if (!text) {
        unreadable_ = true;
        return reject(fault);
    }

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers no double holds (1e400) alike.
        return reject(fmt::format("malformed JSON: {}", e.what()));
    }
    if (!root.is_object())
        return reject(fmt::format("top level is {}, expected an object", root.type_name()));

    // Numbers are stored as text, so 5 becomes "5" and satisfies GetString but not GetBool. Nested
    // values, arrays and nulls keep only their kind name, for the warning.
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else if (value.is_boolean())
            values_[key] = value.get<bool>();
        else if (value.is_number())
            values_[key] = value.dump();
        else
            values_[key] = Other{value.type_name()};
    }
    return true;
}

void RemoteConfig::WarnWrongKind(const std::string& key, const Value& value, const char* wanted) const {
    // The insert both tests and records the key, so a second mismatch is silent even when it comes
    // from the other getter.
    if (!warned_.insert(key).second) return;
    const char* found = "text";
    if (std::holds_alternative<bool>(value)) found = "bool";
    if (const Other* other = std::get_if<Other>(&value)) found = other->kind.c_str();
    Log::Warning("remote config {}: '{}' is {}, expected {}; using the default", source_, key, found, wanted);
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
    WarnWrongKind(key, it->second, "text");
    return defaultValue;
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* flag = std::get_if<bool>(&it->second)) return *flag;
    WarnWrongKind(key, it->second, "bool");
    return defaultValue;
}

// Also true for a value of a kind that neither getter can return.
bool RemoteConfig::Has(const std::string& key) const {
    return values_.count(key) > 0;
}

void RemoteConfig::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    // Forgetting the earlier warning lets a mismatch with the new value be reported.
    warned_.erase(key);
}

// A string literal would convert to bool and land here if the class had no const char* overload.
void RemoteConfig::Set(const std::string& key, bool value) {
    values_[key] = value;
    warned_.erase(key);
}

// Leaves source_ as it is, so values scripted after a load are still reported under that file's
// name.
void RemoteConfig::Clear() {
    values_.clear();
    warned_.clear();
    lastError_.clear();
    unreadable_ = false;
}

}  // namespace platform
