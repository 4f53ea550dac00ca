// Remote config, analytics, resources, haptics and the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/haptics.h"
#include "platform/io/analytics.h"
#include "platform/io/data_folder.h"
#include "platform/io/data_folder_lock.h"
#include "platform/io/remote_config.h"
#include "platform/io/resources.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;

// A folder of its own for one test, named by process id and a random number so that test programs
// running side by side do not meet, and removed with everything in it at the end of the scope.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::random_device random;
        path = fs::temp_directory_path() /
               ("runshot-services-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Creates the parents first, since a stream does not. An existing file is replaced, and the
// temporary stream closes at the end of the statement, so the caller's next step can read the
// whole text.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count. A final newline adds no empty line.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// --- Remote config ---------------------------------------------------------------

TEST(RemoteConfigTest, ReadsTextBoolsAndNumbersAsText) {
    TempFolder temp;
    const fs::path file = temp.path / "remote_config.json";
    WriteText(file, R"({"RemoteStringExample": "Hello", "Debugger": true, "RemoteBoolExample": false,
                        "MoneyIncrease": "2*3*4", "Count": 5, "Ratio": 1.5, "Below": -3})");
    LogCapture log;
    platform::RemoteConfig config;
    // Loading replaces the whole set of values, so one set by script beforehand is gone, as the
    // check on Scripted below shows.
    config.Set("Scripted", "gone after load");
    ASSERT_TRUE(config.LoadFile(file));
    EXPECT_EQ(config.lastError(), "");

    EXPECT_EQ(config.GetString("RemoteStringExample", "Text from remote"), "Hello");
    EXPECT_EQ(config.GetString("MoneyIncrease", ""), "2*3*4");
    EXPECT_EQ(config.GetString("Count", ""), "5");
    EXPECT_EQ(config.GetString("Ratio", ""), "1.5");
    EXPECT_EQ(config.GetString("Below", ""), "-3");
    EXPECT_TRUE(config.GetBool("Debugger", false));
    EXPECT_FALSE(config.GetBool("RemoteBoolExample", true));
    // An absent key gives the caller's default and logs nothing, which the empty log at the end
    // confirms.
    EXPECT_EQ(config.GetString("Absent", "fallback"), "fallback");
    EXPECT_TRUE(config.GetBool("Absent", true));
    EXPECT_TRUE(config.Has("Count"));
    EXPECT_FALSE(config.Has("Absent"));
    EXPECT_FALSE(config.Has("Scripted"));
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(RemoteConfigTest, MissingFileGivesEveryDefaultSilently) {
    TempFolder temp;
    LogCapture log;
    platform::RemoteConfig config;
    // No file counts as success: true and no warning set it apart from a file that is there but
    // cannot be used.
    EXPECT_TRUE(config.LoadFile(temp.path / "remote_config.json"));
    EXPECT_EQ(config.GetString("WeaponEvolveHeight", "18*25"), "18*25");
    EXPECT_FALSE(config.GetBool("Debugger", false));
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(RemoteConfigTest, UnusableFileWarnsNamingItAndGivesEveryDefault) {
    struct Case {
        const char* name;
        const char* content;
        const char* fault;  // part of the warning
    };
    // Three sorts of fault: text that does not parse, JSON whose top level is not an object, where
    // the warning names the kind found, and numbers no double can hold, such as 1e400 against a
    // largest double of about 1.8e308. Several cases hold a valid Debugger before the fault, and
    // it must not be kept.
    const std::vector<Case> cases = {
        {"cut short", R"({"Debugger": true, "RemoteStringExample": )", "malformed"},
        {"trailing comma", R"({"Debugger": true,})", "malformed"},
        {"empty", "", "malformed"},
        {"array", R"([{"Debugger": true}])", "array"},
        {"bare text", R"("Debugger")", "string"},
        // Numbers past a double's range are a JSON error like any other, alone or as a value.
        {"overflowing number", "1e400", "1e400"},
        {"overflowing value", R"({"Debugger": true, "MoneyIncrease": -1e400})", "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp.path / "remote_config.json";
        WriteText(file, c.content);
        LogCapture log;
        platform::RemoteConfig config;
        // Set first so that the later check proves the failed load cleared it: had it been kept,
        // GetBool would return true instead of the default false.
        config.Set("Debugger", true);
        EXPECT_FALSE(config.LoadFile(file));
        ASSERT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(file.string())) << log.lines()[0];
        EXPECT_TRUE(log.Contains(c.fault)) << log.lines()[0];
        EXPECT_NE(config.lastError().find(file.string()), std::string::npos);
        EXPECT_FALSE(config.GetBool("Debugger", false));
        EXPECT_EQ(config.GetString("RemoteStringExample", "Text from remote"), "Text from remote");
    }
}

// A path that is no readable file is told apart from a file that says nothing usable: the program
// refuses the first and plays on the defaults for the second. /dev/zero once grew without end and
// a pipe blocked for good.
TEST(RemoteConfigTest, APathThatIsNoReadableFileIsRefusedUnread) {
    TempFolder temp;
    // Nothing writes to this pipe, so a plain open for reading would block, and the test would
    // hang instead of failing.
    ASSERT_EQ(::mkfifo((temp.path / "pipe").c_str(), 0600), 0);
    std::ofstream(temp.path / "huge.json");
    // Sets the length without writing the content, so the file claims 4 GiB while the test stays
    // quick. 4 shifted left by 30 is the 4294967296 in the message.
    fs::resize_file(temp.path / "huge.json", 4ull << 30);
    // Valid JSON that is too long only by its wrapping: nine characters before the filler and two
    // after it make 1048576 + 11 = 1048587 bytes, so size alone is the reason to refuse it.
    WriteText(temp.path / "large.json",
              "{\"Key\": \"" + std::string(platform::RemoteConfig::kFileLimit.maxBytes, 'x') + "\"}");
    WriteText(temp.path / "broken.json", "{");
    fs::create_directories(temp.path / "folder");
    struct Case {
        fs::path path;
        const char* fault;
        bool unreadable;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file (a pipe, a device or a socket)", true},
        {temp.path / "pipe", "is not a regular file (a pipe, a device or a socket)", true},
        {temp.path / "huge.json", "is 4294967296 bytes, more than the 1048576 a remote config may be", true},
        {temp.path / "large.json", "is 1048587 bytes, more than the 1048576 a remote config may be", true},
        {temp.path / "folder", "is a folder, not a file", true},
        {temp.path / "broken.json", "malformed JSON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        LogCapture log;
        platform::RemoteConfig config;
        EXPECT_FALSE(config.LoadFile(c.path));
        EXPECT_EQ(config.unreadable(), c.unreadable);
        EXPECT_EQ(config.lastError().rfind(c.path.string() + ": " + c.fault, 0), 0u) << config.lastError();
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
    }
}

TEST(RemoteConfigTest, WrongKindGivesTheDefaultAndWarnsOncePerKey) {
    TempFolder temp;
    const fs::path file = temp.path / "remote_config.json";
    // No value is converted to the kind asked for: the text "true" is not a boolean, false is not
    // text, and 5 is not a boolean either, though GetString would give it as "5".
    WriteText(file, R"({"Debugger": "true", "RemoteStringExample": false, "List": [1, 2], "Nothing": null,
                        "Count": 5})");
    platform::RemoteConfig config;
    ASSERT_TRUE(config.LoadFile(file));
    LogCapture log;
    // Three rounds over five keys make fifteen wrong reads, but the count below stays at five,
    // because a key warns only the first time.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(config.GetBool("Debugger", false));
        EXPECT_EQ(config.GetString("RemoteStringExample", "Text from remote"), "Text from remote");
        EXPECT_EQ(config.GetString("List", "d"), "d");
        EXPECT_TRUE(config.GetBool("Nothing", true));
        EXPECT_TRUE(config.GetBool("Count", true));
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 5);
    for (const char* key : {"'Debugger'", "'RemoteStringExample'", "'List'", "'Nothing'", "'Count'"})
        EXPECT_TRUE(log.Contains(key)) << key;
    EXPECT_TRUE(log.Contains(file.string()));

    // A scripted value of the right kind replaces the wrong one.
    config.Set("Debugger", true);
    EXPECT_TRUE(config.GetBool("Debugger", false));
    // A string literal turns into bool by a built-in conversion, which overload resolution prefers
    // to constructing a std::string, so this call would pick the bool version unless an overload
    // fits a text pointer better.
    config.Set("RemoteStringExample", "scripted");  // text, not the bool overload
    EXPECT_EQ(config.GetString("RemoteStringExample", ""), "scripted");
}

// --- Analytics --------------------------------------------------------------------

TEST(AnalyticsTest, KeepsEventsInOrderAndAppendsOneJsonLineEach) {
    TempFolder temp;
    const fs::path file = temp.path / "analytics.jsonl";
    WriteText(file, "{\"earlier\": true}\n");  // an earlier session's line stays

    platform::Analytics analytics;
    // A fixed clock makes the times exact: these milliseconds since 1970 are the moment expected
    // in the time field of each line below.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1714566605042));
    analytics.SetClock([when] { return when; });
    analytics.SetFile(file);
    analytics.LevelStarted(1);
    analytics.Custom("Height_Upgrade", 1);
    analytics.LevelFailed(1);
    analytics.LevelStarted(1);
    analytics.LevelCompleted(1);
    analytics.SetFile({});
    analytics.LevelStarted(2);  // memory only now

    using Kind = platform::AnalyticsEventKind;
    struct Expected {
        Kind kind;
        const char* event;
        int level;
        const char* name;
    };
    const std::vector<Expected> expected = {
        {Kind::LevelStarted, "level_started", 1, ""},     {Kind::Custom, "custom", 1, "Height_Upgrade"},
        {Kind::LevelFailed, "level_failed", 1, ""},       {Kind::LevelStarted, "level_started", 1, ""},
        {Kind::LevelCompleted, "level_completed", 1, ""}, {Kind::LevelStarted, "level_started", 2, ""},
    };
    const size_t written = expected.size() - 1;  // all but the last, sent with no file set
    ASSERT_EQ(analytics.events().size(), expected.size());
    const std::vector<std::string> lines = ReadLines(file);
    // One line from the earlier session plus the five sent while the file was set. Asserted, since
    // the loop indexes lines up to the last of them.
    ASSERT_EQ(lines.size(), 1 + written);
    EXPECT_EQ(lines[0], "{\"earlier\": true}");
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& event = analytics.events()[i];
        EXPECT_EQ(event.kind, expected[i].kind);
        EXPECT_EQ(event.level, expected[i].level);
        EXPECT_EQ(event.name, expected[i].name);
        EXPECT_EQ(event.time, when);
        if (i >= written) continue;
        const auto json = nlohmann::json::parse(lines[i + 1]);
        EXPECT_EQ(json["time"], "2024-05-01T12:30:05.042Z");
        EXPECT_EQ(json["session"], analytics.sessionId());
        EXPECT_EQ(json["event"], expected[i].event);
        EXPECT_EQ(json["level"], expected[i].level);
        // Only custom events carry a name; for the others the key has to be left out altogether,
        // not written empty.
        if (expected[i].kind == Kind::Custom)
            EXPECT_EQ(json["name"], expected[i].name);
        else
            EXPECT_FALSE(json.contains("name"));
    }
}

// A long headless series pulses without end: the record keeps the latest pulses only.
TEST(HapticsTest, SilentRecordKeepsTheLatestPulses) {
    platform::SilentHaptics haptics;
    const size_t limit = platform::SilentHaptics::kRecordLimit;
    // Durations run from 0.01 to 0.50 and then repeat. Three pulses too many push out those at i
    // 0, 1 and 2, leaving i 3 in front, whose length is 0.01 x 4 = 0.04.
    for (size_t i = 0; i < limit + 3; ++i)
        haptics.Pulse(0.5f, 0.01f * static_cast<float>(i % 50 + 1));
    ASSERT_EQ(haptics.played().size(), limit);
    EXPECT_FLOAT_EQ(haptics.played().front().seconds, 0.04f);  // the fourth pulse
}

// A long session: memory holds the latest events only and counts the rest; the file has them all.
TEST(AnalyticsTest, MemoryKeepsTheLatestEventsAndTheFileEveryOne) {
    TempFolder temp;
    const fs::path file = temp.path / "analytics.jsonl";
    platform::Analytics analytics;
    analytics.SetFile(file);
    const size_t kept = platform::Analytics::kKeptEvents;
    const size_t sent = kept + 7;
    // The level number is the event's index, so it tells which events are left: with seven too
    // many, 0 to 6 are dropped and the front is 7.
    for (size_t i = 0; i < sent; ++i)
        analytics.LevelStarted(static_cast<int>(i));
    ASSERT_EQ(analytics.events().size(), kept);
    EXPECT_EQ(analytics.droppedEvents(), sent - kept);
    EXPECT_EQ(analytics.events().front().level, 7);
    EXPECT_EQ(analytics.events().back().level, static_cast<int>(sent - 1));
    // The file is not trimmed along with the memory: it has one line for each event sent.
    EXPECT_EQ(ReadLines(file).size(), sent);
    analytics.ClearEvents();
    EXPECT_EQ(analytics.droppedEvents(), 0u);
}

TEST(AnalyticsTest, SessionIdsAreRandomHex) {
    platform::Analytics a, b;
    EXPECT_TRUE(std::regex_match(a.sessionId(), std::regex("[0-9a-f]{32}"))) << a.sessionId();
    EXPECT_NE(a.sessionId(), b.sessionId());
}

TEST(AnalyticsTest, TimesAreIsoUtcWithMilliseconds) {
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    // One millisecond before the epoch must round down to the last second of 1969 with .999.
    // Division that truncates toward zero would give second 0 and a negative millisecond part.
    const std::vector<std::pair<long long, const char*>> cases = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1714566605042, "2024-05-01T12:30:05.042Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(platform::Analytics::FormatTime(system_clock::time_point(milliseconds(ms))), text);
}

TEST(AnalyticsTest, UnwritableFileWarnsOnceAndEventsStayInMemory) {
    TempFolder temp;
    WriteText(temp.path / "plain file", "x");
    fs::create_directories(temp.path / "a folder");
    // Three ways to fail: the parent is a plain file, the path itself is a folder, and /dev/full,
    // which opens but refuses the data with a disk-full error, so the write must be checked as
    // well as the open.
    const std::vector<fs::path> files = {temp.path / "plain file" / "analytics.jsonl", temp.path / "a folder",
                                         "/dev/full"};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        LogCapture log;
        platform::Analytics analytics;
        analytics.SetFile(file);
        analytics.LevelStarted(1);
        analytics.Custom("Range_Upgrade", 1);
        analytics.LevelCompleted(1);
        // A failing file costs no event, and three failed writes still give a single warning.
        EXPECT_EQ(analytics.events().size(), 3u);
        ASSERT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(file.string())) << log.lines()[0];
    }
}

// --- Resources --------------------------------------------------------------------

class ResourcesTest : public ::testing::Test {
  protected:
    // Lays out names that each test a rule of lookup or listing. It runs after the members are
    // built, so resources is constructed while the assets folder does not exist yet.
    void SetUp() override {
        for (const char* name : {"Level 0", "Level 1", "Level 2", "Level 10"})
            WriteText(assets / "Levels" / (std::string(name) + ".json"),
                      std::string("{\"name\": \"") + name + "\"}");
        // The same name with both extensions and different contents, so the text read tells which
        // was tried first.
        WriteText(assets / "Levels" / "Level 3.json", "level three json");
        WriteText(assets / "Levels" / "Level 3.txt", "level three text");
        WriteText(assets / "Levels" / "Notes.txt", "notes");
        WriteText(assets / "Levels" / "README", "exact name");
        WriteText(assets / "Levels" / ".hidden", "not a resource");
        fs::create_directories(assets / "Levels" / "Sub");
        WriteText(temp.path / "outside" / "secret.json", "secret");
        // A link's relative target counts from the folder that holds the link: from assets/Levels,
        // two steps up reach the temp folder and its outside. Linked sits one level higher and
        // needs one step.
        fs::create_symlink("../../outside/secret.json", assets / "Levels" / "Escape.json");
        fs::create_symlink("../outside", assets / "Linked");
        fs::create_symlink("Level 1.json", assets / "Levels" / "Alias.json");
    }

    // Members are built in this order, each from the one before: assets needs temp's path, and
    // resources needs assets. Reordering them would read a member before it is set up.
    TempFolder temp;
    fs::path assets = temp.path / "assets";
    platform::Resources resources{assets};
};

TEST_F(ResourcesTest, ReadTextTriesJsonThenTxtThenTheExactPath) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Levels/Level 3", "level three json"},
        {"Levels/Level 3.txt", "level three text"},
        {"Levels/Notes", "notes"},
        {"Levels/README", "exact name"},
        {"Levels/Alias", "{\"name\": \"Level 1\"}"},  // a link that stays inside is fine
        {"./Levels//Level 10", "{\"name\": \"Level 10\"}"},
    };
    LogCapture log;
    for (const auto& [path, text] : cases) {
        auto result = resources.ReadText(path);
        ASSERT_TRUE(result) << path << ": " << result.error;
        EXPECT_EQ(*result.text, text) << path;
        EXPECT_TRUE(resources.Exists(path)) << path;
    }
    EXPECT_EQ(log.lines().size(), 0u);

    auto missing = resources.ReadText("Levels/Level 99");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Levels/Level 99"), std::string::npos) << missing.error;
    EXPECT_FALSE(resources.Exists("Levels/Level 99"));
    EXPECT_FALSE(resources.ReadText("Levels/Sub"));  // a folder is not a text

    // A data file far larger than any record is refused before it is read.
    std::ofstream(assets / "Levels" / "Huge.json");
    // Again a length without content. Refusing it by its size avoids reading 4 GiB, and the error
    // names the file found, Huge.json, though the caller gave no extension.
    fs::resize_file(assets / "Levels" / "Huge.json", 4ull << 30);
    std::string error;
    EXPECT_FALSE(platform::ReadDataText(resources, "Levels/Huge", error));
    EXPECT_NE(error.find("Huge.json is 4294967296 bytes, more than the 1048576 a data file may be"),
              std::string::npos)
        << error;
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    const std::string outside = (temp.path / "outside" / "secret.json").string();
    // The third path ends up inside the assets again and is refused all the same: a .. step is
    // enough. The last three contain none and leave the folder through a link.
    const std::vector<std::string> paths = {
        "../outside/secret.json",
        "Levels/../../outside/secret.json",
        "Levels/../Levels/Level 3.json",
        outside,
        "/etc/passwd",
        "Levels/Escape.json",
        "Linked/secret.json",
        "Linked",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(resources.Resolve(path).has_value());
        EXPECT_FALSE(resources.ReadText(path));
        EXPECT_FALSE(resources.Exists(path));
        EXPECT_GE(log.CountAtLeast(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(path));
    }
    // Without its extension the escaping link is refused all the same.
    LogCapture log;
    // Lookup adds .json and so reaches the link, hence the warning names Escape.json and not just
    // the path asked for.
    EXPECT_FALSE(resources.ReadText("Levels/Escape"));
    EXPECT_TRUE(log.Contains("Levels/Escape.json"));
    EXPECT_TRUE(resources.List("Linked").empty());
}

TEST_F(ResourcesTest, ResolveKeepsPathsInsideTheRoot) {
    // The temp folder may itself lie behind a link, and Resolve returns the real path, so the
    // expected root is made canonical too.
    const fs::path root = fs::weakly_canonical(assets);
    EXPECT_EQ(resources.Resolve("Levels/Level 3.json"), root / "Levels" / "Level 3.json");
    // Resolving does not ask for the file to exist; what counts is where the path leads.
    EXPECT_EQ(resources.Resolve("Levels/Not yet written"), root / "Levels" / "Not yet written");
}

TEST_F(ResourcesTest, ListGivesNamesWithoutExtensionInNaturalOrder) {
    LogCapture log;
    // Level 3 appears once although it has two files, and Level 10 follows it by value. The hidden
    // file, the folder Sub and the escaping link are left out, without a warning.
    EXPECT_EQ(resources.List("Levels"), (std::vector<std::string>{"Alias", "Level 0", "Level 1", "Level 2",
                                                                  "Level 3", "Level 10", "Notes", "README"}));
    EXPECT_TRUE(resources.List("Missing").empty());
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(NaturalOrderTest, DigitRunsCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Besides number order, the cases fix three rules. Letters compare without regard to case, so
    // Red is not before blue. Equal names are not less than each other, as a sort requires. Digit
    // runs too long for a 64-bit integer still compare by value, as with twenty nines against a
    // number of 21 digits.
    const std::vector<Case> cases = {
        {"Level 2", "Level 10", true},
        {"Level 10", "Level 2", false},
        {"Level 9", "Level 09x", true},
        {"x2y1", "x2y10", true},
        {"abc", "abcd", true},
        {"Red", "blue", false},
        {"a", "B", true},
        {"Level 3", "Level 3", false},
        {"Level 007", "Level 8", true},
        {"99999999999999999999", "100000000000000000000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Resources::NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// --- Haptics ----------------------------------------------------------------------

TEST(HapticsTest, PulsesAreGatedAndScaledBeforeTheDevice) {
    struct Case {
        bool enabled;
        float multiplier;
        float amplitude;
        float seconds;
        std::optional<float> played;
    };
    // What reaches the device is amplitude times multiplier, held to at most 1: 0.8 x 0.5 gives
    // 0.4, and 0.8 x 2 gives 1.6, cut to 1. A product of zero or less, a length of zero or
    // disabled haptics records no pulse at all, rather than one of zero strength.
    const std::vector<Case> cases = {
        {true, 1.0f, 0.5f, 0.1f, 0.5f},          {false, 1.0f, 0.5f, 0.1f, std::nullopt},
        {true, 0.0f, 0.5f, 0.1f, std::nullopt},  // the Vibration option off
        {true, 0.5f, 0.8f, 0.1f, 0.4f},          {true, 2.0f, 0.8f, 0.1f, 1.0f},
        {true, -1.0f, 0.8f, 0.1f, std::nullopt}, {true, 1.0f, 1.5f, 0.1f, 1.0f},
        {true, 1.0f, -0.5f, 0.1f, std::nullopt}, {true, 1.0f, 0.5f, 0.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " x" << c.multiplier << " a"
                                        << c.amplitude << " s" << c.seconds);
        platform::SilentHaptics haptics;
        haptics.SetEnabled(c.enabled);
        haptics.SetAmplitudeMultiplier(c.multiplier);
        haptics.Pulse(c.amplitude, c.seconds);
        if (c.played) {
            ASSERT_EQ(haptics.played().size(), 1u);
            EXPECT_FLOAT_EQ(haptics.played()[0].amplitude, *c.played);
            EXPECT_EQ(haptics.played()[0].seconds, c.seconds);
        } else {
            EXPECT_TRUE(haptics.played().empty());
        }
    }
    platform::SilentHaptics haptics;
    EXPECT_TRUE(haptics.IsEnabled());
    EXPECT_EQ(haptics.GetAmplitudeMultiplier(), 1.0f);
    // A negative multiplier is stored as 0, so reading it back does not return what was set.
    haptics.SetAmplitudeMultiplier(-2.0f);
    EXPECT_EQ(haptics.GetAmplitudeMultiplier(), 0.0f);
}

// --- Data folder ------------------------------------------------------------------

TEST(DataFolderTest, OptionThenXdgDataHomeThenHome) {
    using Opt = std::optional<std::string>;
    // The environment values come in as arguments, so the order of choice can be tested without
    // touching the process's environment. A relative XDG path is passed over for the home folder,
    // and with nothing known the result is a folder relative to the working directory.
    struct Case {
        Opt option, xdg, home;
        fs::path expected;
    };
    // The option names the folder of settings.db itself; the default is save/ in the game's folder.
    const std::vector<Case> cases = {
        {"/games/mine", "/xdg", "/home/p", "/games/mine"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/runshot/save"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/runshot/save"},
        {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/runshot/save"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/runshot/save"},
        {std::nullopt, std::nullopt, std::nullopt, "runshot-data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ChooseDataFolder(c.option, c.xdg, c.home), c.expected) << c.expected;
}

// A program inside its build folder uses the source tree's assets, and one elsewhere uses
// share/runshot/assets beside the folder that holds it. Assets installed next to the program win
// even when the install lies inside the build folder.
TEST(DataFolderTest, AnInstalledProgramReadsTheAssetsBesideItAndNeverABuildTree) {
    TempFolder temp;
    const fs::path build = temp.path / "src" / "build", source = temp.path / "src" / "assets";
    const fs::path prefix = temp.path / "usr", installed = prefix / "share" / "runshot" / "assets";
    const fs::path prefixInBuild = build / "staged",
                   installedInBuild = prefixInBuild / "share" / "runshot" / "assets";
    // Only the staged install has assets at first. The ordinary prefix gets its own after the
    // loop, and the answer for it must not change.
    fs::create_directories(installedInBuild / "Levels");
    struct Case {
        const char* what;
        fs::path executable, buildFolder, expected;
    };
    // Folders are compared by whole names: build-release begins with build but is not inside it,
    // so that program is sent to src/share/runshot/assets.
    const std::vector<Case> cases = {
        {"run from its build folder", build / "runshot", build, source},
        {"run from a folder inside its build folder", build / "tools" / "runshot_levelcheck", build, source},
        {"installed, without its assets: the installed place, never the source tree",
         prefix / "bin" / "runshot", build, installed},
        {"a build folder whose name starts like another's", temp.path / "src" / "build-release" / "runshot",
         build, temp.path / "src" / "share" / "runshot" / "assets"},
        {"installed into the build folder, with its assets", prefixInBuild / "bin" / "runshot", build,
         installedInBuild},
        {"no build folder known", prefix / "bin" / "runshot", "", installed},
        {"no program known (the browser)", "", build, source},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::AssetsFolderFor(c.executable, source, c.buildFolder), c.expected) << c.what;

    fs::create_directories(installed / "Levels");
    EXPECT_EQ(platform::AssetsFolderFor(prefix / "bin" / "runshot", source, build), installed);
}

// The player's files that older versions kept beside an install's assets move into save/.
TEST(DataFolderTest, OldSavesMoveIntoSaveOnceAndNeverOverAFile) {
    using Files = std::map<std::string, std::string>;  // name → contents
    struct Case {
        const char* what;
        Files old, filling;         // in the game's folder, and in the folder a cut-short move left
        std::optional<Files> save;  // save/ before, when it exists
        Files expectedSave, expectedLeft;
        // Counts the files taken from the game's folder in this run; those already waiting in
        // .save-moving are not included.
        int moved;
    };
    const Files player = {{"settings.db", "old store"},
                          {"settings.db-wal", "its log"},
                          {"settings.db.corrupt-20240101T000000Z", "moved aside"},
                          {"analytics.jsonl", "events"},
                          {"runshot.log", "lines"}};
    Files withOthers = player;
    withOthers["notes.txt"] = "not the game's";
    // Once save/ exists, nothing is touched. A leftover .save-moving is instead taken up again:
    // its files end in save/, joined by the old ones it does not hold yet. Where both have a
    // settings.db, the one moved earlier wins and the other stays in the game's folder, so neither
    // is lost.
    const std::vector<Case> cases = {
        {"every player file moves; others stay",
         withOthers,
         {},
         std::nullopt,
         player,
         {{"notes.txt", "not the game's"}},
         5},
        {"save/ already there: nothing moves, nothing is overwritten",
         player,
         {},
         Files{{"settings.db", "newer store"}},
         {{"settings.db", "newer store"}},
         player,
         0},
        {"nothing to move: save/ is left to be made", {}, {}, std::nullopt, {}, {}, 0},
        {"a move cut short finishes",
         {{"analytics.jsonl", "events"}},
         {{"settings.db", "old store"}},
         std::nullopt,
         {{"settings.db", "old store"}, {"analytics.jsonl", "events"}},
         {},
         1},
        {"a move cut short keeps what it had moved",
         {{"settings.db", "other store"}},
         {{"settings.db", "old store"}},
         std::nullopt,
         {{"settings.db", "old store"}},
         {{"settings.db", "other store"}},
         0},
    };
    // Reads the files directly in a folder, skipping subfolders such as assets/ and save/. The
    // error code makes a folder that does not exist give an empty map, which suits the case with
    // nothing to move.
    auto filesIn = [](const fs::path& folder) {
        Files files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                files[entry.path().filename().string()] = text.str();
            }
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const fs::path game = temp.path / "runshot", save = game / "save";
        fs::create_directories(game / "assets" / "Levels");  // an install's assets share the folder
        for (const auto& [name, text] : c.old)
            WriteText(game / name, text);
        for (const auto& [name, text] : c.filling)
            WriteText(game / ".save-moving" / name, text);
        if (c.save) {
            fs::create_directories(save);
            for (const auto& [name, text] : *c.save)
                WriteText(save / name, text);
        }
        EXPECT_EQ(platform::MoveOldSaves(game, save), c.moved);
        EXPECT_EQ(filesIn(save), c.expectedSave);
        EXPECT_EQ(filesIn(game), c.expectedLeft);
        EXPECT_FALSE(fs::exists(game / ".save-moving"));
        EXPECT_TRUE(fs::is_directory(game / "assets" / "Levels"));
    }
}

TEST(DataFolderTest, OneProgramHoldsAFolderUntilItEndsHoweverItEnds) {
    TempFolder temp;
    // The pipe lets the child say that it has tried for the lock; without it the parent could test
    // the folder too early.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports y or n and then sleeps with the lock held until it is killed, so it never
    // returns into the test framework. On a failed write _exit skips the destructors, so the child
    // does not remove the temp folder that the parent still uses.
    if (child == 0) {
        close(pipeFds[0]);
        platform::DataFolderLock lock(temp.path);
        char held = lock.InUse() ? 'n' : 'y';
        if (write(pipeFds[1], &held, 1) != 1) _exit(1);
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, read gives 0 if the child dies before
    // writing; left open, it would wait for ever.
    close(pipeFds[1]);
    char held = 0;
    ASSERT_EQ(read(pipeFds[0], &held, 1), 1);
    close(pipeFds[0]);
    ASSERT_EQ(held, 'y');
    {
        platform::DataFolderLock second(temp.path);
        EXPECT_TRUE(second.InUse());
        EXPECT_EQ(second.holder(), child);
    }
    TempFolder elsewhere;
    EXPECT_FALSE(platform::DataFolderLock(elsewhere.path).InUse());  // another folder is free

    kill(child, SIGKILL);  // no clean exit: the system lets the lock go
    int status = 0;
    // kill only sends the signal. Waiting for the child's end makes sure its lock is released
    // before the last check, and collects the process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    platform::DataFolderLock after(temp.path);
    EXPECT_FALSE(after.InUse());
}

TEST(DataFolderTest, CreatesTheFolder) {
    TempFolder temp;
    const fs::path given = temp.path / "given" / "deeper";
    EXPECT_EQ(platform::DataFolder(given.string()), given);
    EXPECT_TRUE(fs::is_directory(given));

    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may not outlive the setenv below.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", (temp.path / "xdg").c_str(), 1);
    // A store an older version left in the game's folder comes along.
    WriteText(temp.path / "xdg" / "runshot" / "settings.db", "store");
    const fs::path chosen = platform::DataFolder(std::nullopt);
    // Put back before the checks, and unset again if it was unset, so later tests in this process
    // see the environment they started with.
    if (previous)
        setenv("XDG_DATA_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(chosen, temp.path / "xdg" / "runshot" / "save");
    EXPECT_TRUE(fs::is_directory(chosen));
    EXPECT_TRUE(fs::exists(chosen / "settings.db"));
    EXPECT_FALSE(fs::exists(temp.path / "xdg" / "runshot" / "settings.db"));
    // The option's folder is used as it is: nothing is moved into it.
    WriteText(temp.path / "given" / "runshot" / "settings.db", "store");
    EXPECT_EQ(platform::DataFolder((temp.path / "given" / "runshot").string()),
              temp.path / "given" / "runshot");
    EXPECT_TRUE(fs::exists(temp.path / "given" / "runshot" / "settings.db"));
}

}  // namespace
