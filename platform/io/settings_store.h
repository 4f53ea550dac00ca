#pragma once
// Persistent player settings: typed int, float and text values under string keys.
// A value is read back only with the type it was written with; any other read
// returns the caller's default, as the common engines' player-prefs stores do. The game's
// file-backed store is SQLite's (backend/sqlite), which the program hands to the engine.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// One stored value; the alternative is its type.
using SettingValue = std::variant<int, float, std::string>;

class SettingsStore {
  public:
    // Groups the writes made while it lives into one commit: a purchase's purse, value and level
    // are all kept or none is. Batches nest; the outermost one commits. A null store is no batch.
    class Batch {
      public:
        explicit Batch(SettingsStore* store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore* store_;
    };

    virtual ~SettingsStore() = default;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);

    // True whatever the type of the stored value.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Commits what an earlier write could not (another process held the file); never waits.
    // The engine calls it every frame. True when nothing is left to write.
    virtual bool Flush() { return true; }

  protected:
    bool InBatch() const { return batchDepth_ > 0; }

    // Backends store and fetch tagged values; the typed rules live above.
    virtual std::optional<SettingValue> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const SettingValue& value) = 0;

  private:
    int batchDepth_ = 0;
};

// Keeps everything in memory; for tests and as a fallback when no file can be used. It counts
// its commits as a file would make them (a write alone, or a batch), for tests of what goes together.
class MemorySettingsStore : public SettingsStore {
  public:
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

    int commits() const { return commits_; }

  protected:
    std::optional<SettingValue> Read(const std::string& key) const override;
    void Write(const std::string& key, const SettingValue& value) override;

  private:
    void Committed();

    std::map<std::string, SettingValue> values_;
    int commits_ = 0;
    bool batched_ = false;  // a batch has written: one commit when it ends
};

}  // namespace platform
