/*
 * Typed getters and setters funnel through the virtual Read and Write, so a backend handles only
 * tagged values. Batch raises a depth counter in the store, and the in-memory backend consults it
 * on each change to count a commit now or leave one for Flush.
 */
#include "platform/io/settings_store.h"

namespace platform {

namespace {

template <typename T>
T ReadAs(const std::optional<SettingValue>& value, const T& defaultValue) {
    // The type check comes first because std::get throws on a mismatch: after SetInt of 3,
    // GetFloat with default 1.5 gives 1.5.
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return defaultValue;
}

}  // namespace

SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
    if (store_) ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
    // The depth drops before Flush runs, since Flush does nothing while a batch is open. The store
    // must outlive the batch.
    if (store_ && --store_->batchDepth_ == 0) store_->Flush();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    return ReadAs<int>(Read(key), defaultValue);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Write(key, SettingValue{value});
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    return ReadAs<float>(Read(key), defaultValue);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    Write(key, SettingValue{value});
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return ReadAs<std::string>(Read(key), defaultValue);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Write(key, SettingValue{value});
}

bool MemorySettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void MemorySettingsStore::DeleteKey(const std::string& key) {
    // Erasing an absent key still counts as a commit.
    values_.erase(key);
    Committed();
}

void MemorySettingsStore::DeleteAll() {
    values_.clear();
    Committed();
}

bool MemorySettingsStore::Flush() {
    // Mid-batch, the mark stays set for the outermost end: two writes in one batch add one commit.
    if (batched_ && !InBatch()) {
        batched_ = false;
        ++commits_;
    }
    return true;
}

void MemorySettingsStore::Committed() {
    if (InBatch())
        batched_ = true;
    else
        ++commits_;
}

std::optional<SettingValue> MemorySettingsStore::Read(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Write(const std::string& key, const SettingValue& value) {
    values_[key] = value;
    Committed();
}

}  // namespace platform
