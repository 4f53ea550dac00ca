// The program's command line and its steering scripts.
#include "app/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Feeds argument lists to the command-line parser and checks what comes back: filled options for a
// usable line, or empty options with an exit code and a message. Parse puts a program name in
// front, because the parser takes argc and argv as main gets them and the first entry is not an
// option. The tests go from a full valid line and the defaults to lines that must be turned down,
// with the message wording checked by substring.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "runshot");
    return app::ParseOptions(static_cast<int>(args.size()), args.data(), "/packaged/assets");
}

TEST(Options, ReadsTheContract) {
    auto r =
        Parse({"--headless", "--data-dir", "/tmp/d", "--level", "3", "--seed", "9", "--dt", "0.02", "--until",
               "tally", "--max-seconds", "30", "--report", "-", "--width", "720", "--height", "1280"});
    ASSERT_TRUE(r.options);
    const app::Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.seed, 9u);
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading the seed through a signed
    // 64-bit integer or a double would not bring it back exactly.
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options->seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.until, "tally");
    EXPECT_EQ(o.maxSeconds, 30.0);
    EXPECT_EQ(o.report, "-");
    EXPECT_EQ(o.assetsDir, "/packaged/assets");
    EXPECT_EQ(o.width, 720);

    auto defaults = Parse({});
    ASSERT_TRUE(defaults.options);
    EXPECT_FALSE(defaults.options->maxSeconds);
    // A series of levels gets 300 s a level, so that it is not cut short by a single level's 120 s.
    EXPECT_EQ(app::DefaultMaxSeconds(*defaults.options), 120.0);
    // 40 runs at 300 s each make 12000 s.
    EXPECT_EQ(app::DefaultMaxSeconds(*Parse({"--autoplay", "--runs", "40"}).options), 12000.0);
    EXPECT_FLOAT_EQ(defaults.options->dt, 1.0f / 60.0f);
}

TEST(Options, BadCommandLinesExitWithTwo) {
    // An entry needs at least one argument, since args[0] labels its failures.
    const std::vector<std::vector<const char*>> bad = {
        {"--until", "forever"},
        {"--level", "-1"},
        {"--dt", "0"},
        {"--bogus"},
        {"--max-seconds", "soon"},
        {"--steer", "/no/such/file"},
    };
    for (const auto& args : bad) {
        auto r = Parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.message.empty());
    }
    auto help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    // Help also leaves the options empty, so a caller tells it from a bad line by the exit code: 0
    // here, 2 there.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--steer"), std::string::npos);
}

TEST(Options, NonFiniteAndOutOfRangeNumbersAreBadCommandLinesThatSayWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* says;  // part of the message
    };
    // 1e999 lies beyond the largest double, and 18446744073709551616 is one more than the largest
    // seed. The expected text for --colour ends in a newline, which shows that no suggestion
    // follows the name when nothing is near enough.
    const std::vector<Case> cases = {
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "inf"}, "--dt"},
        {{"--dt", "-nan"}, "--dt"},
        {{"--max-seconds", "nan"}, "--max-seconds"},
        {{"--max-seconds", "inf"}, "--max-seconds"},
        {{"--max-seconds", "1e999"}, "--max-seconds"},
        {{"--headless", "--screenshot", "x.png", "--screenshot-every", "nan"}, "--screenshot-every"},
        {{"--headless", "--screenshot", "x.png", "--screenshot-every", "infinity"}, "--screenshot-every"},
        {{"--level", "abc"}, "not an integer"},
        {{"--level", "1.5"}, "not an integer"},
        {{"--runs", "many"}, "not an integer"},
        {{"--width", "wide"}, "not an integer"},
        {{"--level", "-1"}, "0 or more"},
        {{"--dt", "2"}, "0.0001"},
        {{"--max-seconds", "-1"}, "more than 0"},
        {{"--screenshot", "x.png", "--screenshot-every", "0.5"}, "goes with --headless"},
        {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "out of range"},
        {{"--seed", "7x"}, "not an integer"},
        // A misspelt option names the nearest one; a stray word is named as it was written.
        {{"--levle", "3"}, "unknown option --levle (did you mean --level?)"},
        {{"--hedless"}, "did you mean --headless?"},
        {{"--data", "DIR"}, "unknown option --data (did you mean --data-dir?)"},
        {{"--colour=red"}, "unknown option --colour\n"},
        {{"--level", "3", "extra"}, "unexpected argument 'extra'"},
    };
    for (const Case& c : cases) {
        // First and last argument together tell cases with the same option apart. In a case with a
        // single argument both are the same word.
        SCOPED_TRACE(std::string(c.args.front()) + " " + c.args.back());
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        // No bound is printed as a 300-digit number.
        EXPECT_EQ(r.message.find("0000000000"), std::string::npos) << r.message;
    }
}

}  // namespace
