// Plays every level of a folder with the autoplay player, several seeds each, and writes what
// happened as a table (Markdown and CSV) and a picture of the difficulty curve. See --help.
#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/level_folder.h"
#include "platform/render/texture.h"
#include "tools/difficulty_chart.h"
#include "tools/level_report.h"

namespace {

namespace fs = std::filesystem;

// Runs `args` (the program first) without a shell, its output thrown away; its exit status, or -1
// when it could not be started or did not exit by itself.
int Run(const std::vector<std::string>& args) {
    // Holds pointers into the strings of args, which must stay unchanged until the program is
    // started. The spawn call wants non-const pointers but does not write through them.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument list is ended by a null pointer, as exec-style calls require.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Returns an error number directly, not through errno. A program name without a slash is
    // searched for on PATH.
    const int started = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait; it is then repeated, so that the child is still collected
    // and its status read.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One level, one seed: the program played headless from a fresh store, stopped where the runner
// stops (or when the time runs out), read back from its report.
tools::LevelResult Play(const std::string& program, const fs::path& levels, int level,
                        unsigned long long seed, double maxSeconds, const fs::path& scratch) {
    // Level and seed in the name keep runs side by side from writing over each other's report.
    const fs::path report = scratch / fmt::format("level{}_seed{}.json", level, seed);
    const int exitCode =
        Run({program, "--headless", "--fresh", "--autoplay", "--until", "stop", "--levels", levels.string(),
             "--level", std::to_string(level), "--seed", std::to_string(seed), "--max-seconds",
             fmt::format("{}", maxSeconds), "--report", report.string()});
    // Stays null when the report cannot be opened. The parse is told not to throw, and broken
    // JSON, which comes back as discarded, is turned into null too, so both cases end as a "no
    // report" row.
    nlohmann::json parsed;
    if (std::ifstream in(report); in) parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded()) parsed = nullptr;
    return tools::ResultFromReport(level, seed, exitCode, parsed);
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "runshot_levelreport: plays every level of FOLDER with --autoplay (each from a fresh store, "
        "several seeds) and writes OUT.md, OUT.csv and OUT.png: level file (counting from 0) and the level "
        "the HUD shows (counting from 1), seed, result, slot, height, "
        "stairs, money earned, seconds, weapon tier, blocks, weapon blocks and enemies destroyed of those "
        "placed, and the difficulty curve. A level not finished "
        "or longer than 90 s of game time is flagged, and the tool exits 1."};
    std::string folder;
    int seeds = 3;
    std::string out = "levelreport";
    // Looks beside this tool: "build/runshot_levelreport" gives "build/runshot". Started by its
    // bare name, it gives "runshot", which the spawn call then finds through PATH.
    std::string program = (fs::path(argv[0]).parent_path() / "runshot").string();
    double maxSeconds = 150.0;
    int jobs = 4;
    cli.add_option("FOLDER", folder, "folder of \"Level N.json\" files")->required();
    cli.add_option("--seeds", seeds, "seeds per level (1, 2, ...)")->check(CLI::Range(1, 1000));
    cli.add_option("--out", out, "path of the outputs without extension");
    cli.add_option("--program", program, "the runshot program to play with");
    cli.add_option("--max-seconds", maxSeconds, "game seconds after which a run is given up")
        ->check(CLI::Range(1.0, 100000.0));
    cli.add_option("--jobs", jobs, "runs played side by side")->check(CLI::Range(1, 64));
    // This macro returns from main by itself for --help and for bad options, so the code below
    // sees values already checked against their ranges.
    CLI11_PARSE(cli, argc, argv);

    const Corvane::Tools::LevelEditor::LevelFolder levels(folder);
    if (!levels.fault().empty()) {
        std::cerr << "runshot_levelreport: " << levels.fault() << "\n";
        return 2;
    }
    std::error_code ignored;
    const fs::path scratch = fs::temp_directory_path() / fmt::format("runshot-levelreport-{}", ::getpid());
    fs::create_directories(scratch, ignored);

    // The order of this list is the order of the table: with levels 0 and 1 and three seeds it
    // holds level 0 with seeds 1, 2, 3, then level 1 with the same.
    std::vector<std::pair<int, unsigned long long>> plays;
    for (int level : levels.numbers())
        for (int s = 1; s <= seeds; ++s)
            plays.emplace_back(level, static_cast<unsigned long long>(s));
    // Sized beforehand so that each result goes to the index of its play, whichever run ends
    // first.
    std::vector<tools::LevelResult> results(plays.size());
    // Works in batches: six plays with four jobs run as 0 to 3, then 4 and 5. A batch waits for
    // its slowest run before the next starts. The option's lower limit of 1 for jobs keeps this
    // step from being zero.
    for (size_t first = 0; first < plays.size(); first += static_cast<size_t>(jobs)) {
        std::vector<std::future<tools::LevelResult>> running;
        // The async policy starts a thread for each play at once; a deferred one would run the
        // plays one by one inside get().
        for (size_t i = first; i < std::min(plays.size(), first + static_cast<size_t>(jobs)); ++i)
            running.push_back(std::async(std::launch::async, Play, program, fs::path(folder), plays[i].first,
                                         plays[i].second, maxSeconds, scratch));
        for (size_t i = 0; i < running.size(); ++i)
            results[first + i] = running[i].get();
    }
    // Comes after the last get(), when the reports have been read.
    fs::remove_all(scratch, ignored);

    const std::string table = tools::MarkdownTable(results) + "\n" + tools::DestroyedSummary(results);
    std::cout << table;
    // The CSV is not attempted if the Markdown could not be written.
    bool written = WriteText(out + ".md", "# Level report: " + folder + "\n\n" + table) &&
                   WriteText(out + ".csv", tools::CsvTable(results));
    // Drawing stands on the left of &&, so the picture is still attempted after a failed text
    // file.
    written = tools::DifficultyChart::Draw(results)->SavePng(out + ".png") && written;
    if (!written) {
        std::cerr << "runshot_levelreport: " << out << ".md/.csv/.png could not all be written\n";
        // An unwritten output takes precedence over flagged levels, which would give 1.
        return 3;
    }
    return tools::AnyFlagged(results) ? 1 : 0;
}
