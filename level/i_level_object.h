#pragma once
// A level actor with per-level parameters: it writes them to JSON and reads them back.
#include <string>

#include "platform/core/log.h"
#include "platform/io/json_codec.h"

namespace Corvane::Tools::LevelEditor {

class ILevelObject {
  public:
    virtual ~ILevelObject() = default;
    virtual std::string SaveParameters() = 0;
    virtual void LoadParameters(const std::string& json) = 0;
};

// The usual implementation: the parameters are the actor's `Data` record, loaded in place so
// that fields the text doesn't name keep their authored values.
template <typename Record>
std::string SaveRecordParameters(const Record& data) {
    return platform::ToJson(data);
}

template <typename Record>
bool LoadRecordParameters(const std::string& json, Record& data, const std::string& owner) {
    if (json.empty()) return true;
    if (auto r = platform::FromJsonOverwrite(json, data); !r) {
        platform::Log::Warning("parameters of \"{}\" not loaded: {}", owner, r.error());
        return false;
    }
    return true;
}

}  // namespace Corvane::Tools::LevelEditor
