// Steering scripts: reading the four kinds of line, and when each line fires.
#include "app/steer_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ScriptFile {
    fs::path path = fs::temp_directory_path() / ("runshot_steer_" + std::to_string(::getpid()) + ".txt");
    ~ScriptFile() { fs::remove(path); }
    bool Read(const std::string& text, std::vector<app::SteerLine>& out, std::string& error) {
        std::ofstream(path) << text;
        return app::ReadSteerFile(path.string(), out, error);
    }
};

TEST(SteerScript, ReadsTimeAndDistanceLinesAndNamesTheBadOne) {
    ScriptFile file;
    std::vector<app::SteerLine> lines;
    std::string error;
    ASSERT_TRUE(file.Read("# a comment\n0 0\n\n2.5 -1.5\n@30 2\n1 tap PlayButton\n@-2 tap Upgrade Height\n",
                          lines, error))
        << error;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_FALSE(lines[1].byDistance);
    EXPECT_FLOAT_EQ(lines[1].x, -1.5f);
    EXPECT_EQ(lines[1].lineNumber, 4);
    EXPECT_TRUE(lines[2].byDistance);
    EXPECT_EQ(lines[2].at, 30.0);
    EXPECT_TRUE(lines[3].tap);
    EXPECT_EQ(lines[3].control, "PlayButton");
    EXPECT_TRUE(lines[4].byDistance && lines[4].tap);
    EXPECT_EQ(lines[4].at, -2.0);  // a z may lie behind the start
    EXPECT_EQ(lines[4].control, "Upgrade Height");

    for (const char* bad :
         {"0 0\n1 left\n", "0 0\n-1 2\n", "0 0\n@ 2\n", "0 0\n1 tap\n", "0 0\n1 2 3\n", "0 0\nnan 1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(file.Read(bad, lines, error));
        EXPECT_NE(error.find(":2:"), std::string::npos) << error;
        EXPECT_EQ(lines.size(), 5u);  // untouched on error
    }
}

// Only a regular file is read, and none larger than a script can be: a pipe once blocked the
// program and /dev/zero filled its memory.
TEST(SteerScript, APathThatIsNoScriptIsRefusedUnread) {
    const fs::path dir = fs::temp_directory_path() / ("runshot_steer_paths_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "huge.txt");
    fs::resize_file(dir / "huge.txt", 4ull << 30);
    struct Case {
        fs::path path;
        const char* fault;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file (a pipe, a device or a socket)"},
        {dir / "pipe", "is not a regular file (a pipe, a device or a socket)"},
        {dir / "huge.txt", "is 4294967296 bytes, more than the 1048576 a steer file may be"},
        {dir / "missing.txt", "does not exist"},
    };
    for (const Case& c : cases) {
        std::vector<app::SteerLine> lines;
        std::string error;
        EXPECT_FALSE(app::ReadSteerFile(c.path.string(), lines, error));
        EXPECT_EQ(error, c.path.string() + ": " + c.fault);
    }
    fs::remove_all(dir);
}

TEST(SteerScript, EachLineFiresOnceWhenItsMomentComes) {
    const std::vector<app::SteerLine> lines = {
        {.at = 0.5, .x = 0.0f, .lineNumber = 1},
        {.byDistance = true, .at = 20.0, .x = 2.5f, .lineNumber = 2},
        {.at = 3.0, .tap = true, .control = "NextButton", .lineNumber = 3},
        {.at = 4.0, .x = -2.5f, .lineNumber = 4},
    };
    app::SteerScript script(lines);
    EXPECT_TRUE(script.hasTaps());
    struct Step {
        double seconds;
        float z;
        std::vector<int> fired;
        std::optional<float> target;
    };
    const std::vector<Step> steps = {
        {0.0, 0.0f, {}, std::nullopt},  // nothing before the first moment
        {0.5, 4.0f, {1}, 0.0f},         // a time line holds from its time on
        {1.0, 19.9f, {}, 0.0f},
        {1.5, 20.0f, {2}, 2.5f},  // a distance line fires as the runner passes its z
        {2.0, 16.0f, {}, 2.5f},   // pushed back behind it: it does not fire again
        {2.5, 21.0f, {}, 2.5f},
        {3.0, 25.0f, {3}, 2.5f},     // a tap does not steer
        {600.0, 90.0f, {4}, -2.5f},  // the last line holds to the end
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        std::vector<int> fired;
        for (const app::SteerLine* line : script.Advance(s.seconds, s.z))
            fired.push_back(line->lineNumber);
        EXPECT_EQ(fired, s.fired);
        EXPECT_EQ(script.target(), s.target);
    }
    EXPECT_FALSE(app::SteerScript({lines[0]}).hasTaps());
}

}  // namespace
