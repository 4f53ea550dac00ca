#pragma once
// A level actor with per-level parameters: it writes them to JSON and loads the ones a level gives.
#include <optional>
#include <string>
#include <string_view>

#include "level/parameter_type.h"
#include "platform/core/log.h"
#include "platform/io/json_codec.h"

namespace Corvane::Tools::LevelEditor {

class ILevelObject {
  public:
    virtual ~ILevelObject() = default;
    virtual std::string SaveParameters() = 0;
    // The parameters a level gives the object, already read from its file (none: the object keeps
    // its own and finishes its load all the same). An error names the member given a value of the
    // wrong kind, and nothing is loaded.
    virtual platform::JsonResult LoadParameters(std::optional<platform::JsonView> parameters) = 0;
};

// Parameters as text, as a test or a tool has them: read, then loaded as a level's are. Text that
// is not a JSON object is an error; empty text gives none.
platform::JsonResult LoadParametersText(ILevelObject& object, std::string_view json);

// The usual implementation: the parameters are the actor's `Data` record, loaded in place so
// that fields the level doesn't name keep their authored values.
template <typename Record>
std::string SaveRecordParameters(const Record& data) {
    return platform::ToJson(data);
}

// A member of the wrong kind for its field (judged by the field's C++ type) fails the load. A value
// of the right kind that the record still can't hold (a number past its field's range, a bad point
// deep in a path) is warned about under `owner`'s name and leaves the record as it was.
template <platform::JsonRecord Record>
platform::JsonResult LoadRecordParameters(std::optional<platform::JsonView> parameters, Record& data,
                                          const std::string& owner) {
    if (!parameters) return {};
    constexpr auto fields = ParameterFields<Record>();
    if (auto fault = ParametersFault(*parameters, fields)) return platform::JsonResult::Fail(*fault);
    if (auto r = platform::FromJsonView(*parameters, data); !r)
        platform::Log::Warning("parameters of \"{}\" not loaded: {}", owner, r.error());
    return {};
}

}  // namespace Corvane::Tools::LevelEditor
