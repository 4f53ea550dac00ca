/*
 * Converts floating-point numbers to and from text and rounds them for display. The CLibrary
 * functions work through strtod, strtof and fmt and are compiled in every build. The
 * platform-level functions of the same names go to the standard library where __cpp_lib_to_chars
 * is defined and to CLibrary elsewhere. FixedText stands apart: it rounds the value itself before
 * fmt formats it.
 */
#include "platform/core/number_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {

namespace CLibrary {

namespace {

// strtod and strtof read more than from_chars does (leading space, '+', hex): only the part
// from_chars would read is handed to them, NUL-terminated. The C locale's decimal point is '.',
// and a program that never calls setlocale stays in it.
template <typename T, typename Parse>
std::from_chars_result Read(const char* first, const char* last, T& value, Parse parse) {
    const char* digits = first < last && *first == '-' ? first + 1 : first;
    // Tested past the minus sign, which also catches an empty range and a lone "-"; strtod would
    // otherwise skip leading whitespace and take "+1".
    if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
        return {first, std::errc::invalid_argument};
    const char* end = last;
    // "0x1F" is cut to "0", so the value read is 0 and the returned pointer rests on the x.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) end = digits + 1;
    const std::string text(first, end);
    char* stop = nullptr;
    // strtod and strtof set errno on a range error but never clear it, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    const T read = parse(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (stop - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = read;
    return {ptr, std::errc()};
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value, [](const char* text, char** stop) { return std::strtod(text, stop); });
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value, [](const char* text, char** stop) { return std::strtof(text, stop); });
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    // fmt writes a float's shortest round-trip form, as to_chars does.
    const auto written = fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{}", value);
    // size is the length the whole text needs, even when fmt had to cut it at the end of the
    // buffer.
    if (written.size > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    return {written.out, std::errc()};
}

}  // namespace CLibrary

#if defined(__cpp_lib_to_chars)

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}

#else

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return CLibrary::FloatFromChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return CLibrary::FloatFromChars(first, last, value);
}

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return CLibrary::FloatToChars(first, last, value);
}

#endif

std::string FixedText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return fmt::format("{:.{}f}", value, decimals);
    const double scale = std::pow(10.0, decimals);
    // For 0.25 with one decimal, 2.5 rounds to 3 and gives 0.3, so fmt has no half left to decide.
    double shown = std::round(value * scale) / scale;
    if (shown == 0.0) shown = 0.0;  // -0.4 rounds to -0, shown as 0
    return fmt::format("{:.{}f}", shown, decimals);
}

}  // namespace platform
