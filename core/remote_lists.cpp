/*
 * Turns star-separated number text into lists in three steps: Parse splits and converts, Fault
 * adds the count and range checks of a table, and Read picks between the remote text and the
 * built-in default. ReadFloats and ReadInts only convert what Read returns. Parse and Fault fill a
 * local vector first, so a caller's `out` stays untouched on failure. The default text is parsed
 * but not put through Fault, so a table's default has to meet the table's limits by itself.
 */
#include "core/remote_lists.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/io/remote_config.h"

namespace Corvane::Core::RemoteLists {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool ParsePiece(std::string_view piece, bool integers, double& value) {
    piece = Trim(piece);
    // from_chars accepts a leading minus but no plus, so "+5" is cut to "5" here; a lone "+"
    // becomes empty and is refused below.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    if (integers) {
        long long v = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), end, v);
        // `ptr != end` refuses leftovers such as the ".5" of "1.5". The bounds are those of a
        // 32-bit int, so ReadInts can cast the entries of an integer table without overflow.
        if (ec != std::errc() || ptr != end || v < -2147483648LL || v > 2147483647LL) return false;
        value = static_cast<double>(v);
        return true;
    }
    // from_chars is locale-independent: '.' is always the decimal point.
    auto [ptr, ec] = platform::FloatFromChars(piece.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

bool Parse(std::string_view text, bool integers, std::vector<double>& out, std::string& error) {
    std::vector<double> values;
    size_t start = 0;
    int index = 0;
    while (true) {
        const size_t star = text.find('*', start);
        // For "2*3" the pieces are "2" (start 0, star 1) and "3" (start 2, no star), after which
        // the loop ends. Empty text, a trailing star or "2**3" yields an empty piece and fails, so
        // a successful parse holds at least one entry.
        const std::string_view piece =
            text.substr(start, star == std::string_view::npos ? text.size() - start : star - start);
        double v = 0;
        if (!ParsePiece(piece, integers, v)) {
            error = fmt::format("entry {} (\"{}\") is not {}", index, piece,
                                integers ? "an integer" : "a number");
            return false;
        }
        values.push_back(v);
        ++index;
        if (star == std::string_view::npos) break;
        start = star + 1;
    }
    out = std::move(values);
    return true;
}

std::optional<std::string> Fault(std::string_view text, const RemoteTable& table, size_t minimumCount,
                                 std::vector<double>& out) {
    std::vector<double> values;
    std::string error;
    if (!Parse(text, table.integers, values, error)) return error;
    // The stricter of the two minimums wins: a table minimum of 1 with a caller asking for 15
    // needs 15 entries.
    const size_t needed = std::max(table.minimumCount, minimumCount);
    if (values.size() < needed)
        return fmt::format("{} entries where the game needs {}", values.size(), needed);
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] >= table.minimum && values[i] <= table.maximum))
            return fmt::format("entry {} ({:g}) is out of range {:g}..{:g}", i, values[i], table.minimum,
                               table.maximum);
    out = std::move(values);
    return std::nullopt;
}

std::vector<double> Read(const platform::RemoteConfig* remote, const RemoteTable& table,
                         size_t minimumCount) {
    std::vector<double> defaults;
    std::string error;
    Parse(table.defaultText, table.integers, defaults, error);
    if (!remote || !remote->Has(table.key)) return defaults;

    std::vector<double> values;
    if (auto fault = Fault(remote->GetString(table.key, table.defaultText), table, minimumCount, values)) {
        platform::Log::Warning("remote list \"{}\" ignored: {}; using the built-in list", table.key, *fault);
        return defaults;
    }
    return values;
}

std::vector<float> ReadFloats(const platform::RemoteConfig* remote, const RemoteTable& table,
                              size_t minimumCount) {
    std::vector<float> out;
    for (double v : Read(remote, table, minimumCount))
        out.push_back(static_cast<float>(v));
    return out;
}

std::vector<int> ReadInts(const platform::RemoteConfig* remote, const RemoteTable& table,
                          size_t minimumCount) {
    std::vector<int> out;
    // The cast drops fractions, so it suits tables with `integers` set; 1.45 would become 1.
    for (double v : Read(remote, table, minimumCount))
        out.push_back(static_cast<int>(v));
    return out;
}

}  // namespace Corvane::Core::RemoteLists
