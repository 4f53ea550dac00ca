/*
 * Turns typed setting keys into calls on the settings store and the remote config, handing over
 * each key's default. The key's value type selects the overload, and flags share the integer
 * calls.
 */
#include "core/names.h"

#include "platform/io/remote_config.h"
#include "platform/io/settings_store.h"

namespace Corvane::Core {

int ReadSetting(const platform::SettingsStore& store, const SettingKey<int>& setting) {
    return store.GetInt(setting.key, setting.defaultValue);
}

float ReadSetting(const platform::SettingsStore& store, const SettingKey<float>& setting) {
    return store.GetFloat(setting.key, setting.defaultValue);
}

bool ReadSetting(const platform::SettingsStore& store, const SettingKey<bool>& setting) {
    // Only a stored 1 counts as on; 2 or -1 reads as false even if the default is true.
    return store.GetInt(setting.key, setting.defaultValue ? 1 : 0) == 1;
}

void WriteSetting(platform::SettingsStore& store, const SettingKey<int>& setting, int value) {
    store.SetInt(setting.key, value);
}

void WriteSetting(platform::SettingsStore& store, const SettingKey<float>& setting, float value) {
    store.SetFloat(setting.key, value);
}

void WriteSetting(platform::SettingsStore& store, const SettingKey<bool>& setting, bool value) {
    store.SetInt(setting.key, value ? 1 : 0);
}

std::string ReadRemote(const platform::RemoteConfig* remote, const SettingKey<const char*>& key) {
    // Without a remote config the result is built from the default, which therefore must not be a
    // null pointer.
    return remote ? remote->GetString(key.key, key.defaultValue) : key.defaultValue;
}

bool ReadRemote(const platform::RemoteConfig* remote, const SettingKey<bool>& key) {
    return remote ? remote->GetBool(key.key, key.defaultValue) : key.defaultValue;
}

}  // namespace Corvane::Core
