#pragma once
// One thing the level checker has to say about a level file: where, how bad, and what.
#include <string>
#include <string_view>

namespace Corvane::Tools::LevelEditor {

struct LevelDiagnostic {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string where;    // "levelObjects[2] (LevelBlock).ParametersJSON.helth"; "" for the file
    std::string message;  // "unknown parameter; did you mean \"health\"?"

    bool isError() const { return severity == Severity::Error; }
    // "<file>: <where>: error: <message>".
    std::string ToString(std::string_view fileName) const;
};

}  // namespace Corvane::Tools::LevelEditor
