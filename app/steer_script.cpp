/*
 * Turns the text of a steering file into SteerLine records and plays them back during a run.
 * ReadSteerFile hands over its list only when every line parses. SteerScript then owns that list,
 * and Advance, called with the current time and position, fires what is due and keeps the x that
 * target() returns.
 */
#include "app/steer_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/io/text_file.h"

namespace app {
namespace {

// Stripping '\r' lets files with Windows line ends parse, since getline removes only the '\n'.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// One line: "[@]MOMENT X" or "[@]MOMENT tap NAME".
bool ParseLine(const std::string& text, SteerLine& line) {
    std::istringstream fields(text);
    std::string moment;
    if (!(fields >> moment)) return false;
    line.byDistance = moment.front() == '@';
    if (line.byDistance) moment.erase(0, 1);
    std::istringstream number(moment);
    std::string rest;
    // The second read has to fail: text left after the number, as in `3s`, rejects the line.
    if (!(number >> line.at) || (number >> rest) || !std::isfinite(line.at)) return false;
    // Only distances may be negative, so `@-5` is accepted and `-5` is not.
    if (!line.byDistance && line.at < 0.0) return false;
    std::string word;
    if (!(fields >> word)) return false;
    if (word == "tap") {
        // Takes the rest of the line, so a control's name may contain spaces.
        std::getline(fields, line.control);
        line.control = Trim(line.control);
        line.tap = true;
        return !line.control.empty();
    }
    std::istringstream value(word);
    if (!(value >> line.x) || (value >> rest) || !std::isfinite(line.x)) return false;
    return !(fields >> rest);
}

}  // namespace

bool ReadSteerFile(const std::string& path, std::vector<SteerLine>& out, std::string& error) {
    std::string fault;
    const std::optional<std::string> text = platform::ReadTextFile(path, kSteerFileLimit, fault);
    if (!text) {
        error = fmt::format("{}: {}", path, fault);
        return false;
    }
    std::istringstream in(*text);
    std::vector<SteerLine> lines;
    std::string lineText;
    int number = 0;
    while (std::getline(in, lineText)) {
        // Skipped lines count too, so numbers match the file.
        ++number;
        const std::string trimmed = Trim(lineText);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        SteerLine line;
        line.lineNumber = number;
        if (!ParseLine(trimmed, line)) {
            error = fmt::format(
                "{}:{}: expected 'SECONDS X', 'SECONDS tap NAME', '@Z X' or '@Z tap NAME' (SECONDS >= 0), "
                "found \"{}\"",
                path, number, trimmed);
            return false;
        }
        lines.push_back(std::move(line));
    }
    out = std::move(lines);
    return true;
}

// fired_ takes its size from the moved-into lines_, so lines_ must stay declared before it.
SteerScript::SteerScript(std::vector<SteerLine> lines)
    : lines_(std::move(lines)), fired_(lines_.size(), false) {}

bool SteerScript::hasTaps() const {
    return std::any_of(lines_.begin(), lines_.end(), [](const SteerLine& l) { return l.tap; });
}

std::vector<const SteerLine*> SteerScript::Advance(double seconds, float runnerZ) {
    std::vector<const SteerLine*> now;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const SteerLine& line = lines_[i];
        if (fired_[i]) continue;
        const bool due = line.byDistance ? runnerZ >= line.at : seconds >= line.at;
        if (!due) continue;
        // A runner pushed back over the same z does not fire the line again.
        fired_[i] = true;
        // Points into lines_, so the result must not outlive the script.
        now.push_back(&line);
        // When several steering lines fall due together, the last in the file wins, whatever their
        // moments.
        if (!line.tap) target_ = line.x;
    }
    return now;
}

}  // namespace app
