#pragma once
// Floating-point numbers to and from text, locale-independent ('.' is the decimal point), with
// the contract of std::from_chars / std::to_chars. Standard libraries without their
// floating-point forms (emscripten 3.1.6's libc++) get them from the C library and fmt; the
// CLibrary forms are those, callable everywhere.
#include <charconv>
#include <string>

namespace platform {

// Reads a number as std::from_chars in its general format does: no leading space or '+', no hex;
// `value` is left as it was when nothing is read or the number is out of range.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
// The shortest text that reads back as exactly `value`.
std::to_chars_result FloatToChars(char* first, char* last, float value);

// A number as the game shows it, with `decimals` digits after the point ("0" is 0 decimals,
// "0.0" one): halves round away from zero (2.5 reads "3", -2.5 "-3", 0.25 "0.3"), and what rounds
// to zero shows no minus sign. printf's "%.0f" rounds halves to even instead (2.5 reads "2").
std::string FixedText(double value, int decimals);
inline std::string WholeNumberText(double value) {
    return FixedText(value, 0);
}

namespace CLibrary {
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
}  // namespace CLibrary

}  // namespace platform
