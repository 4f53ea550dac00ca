/*
 * Checks that a settings store gives back what was written, first with one set of tests run
 * against both the memory and the SQLite store, then with tests of the SQLite file itself. The
 * file tests put a database, or bytes posing as one, into a temporary folder, open a store on it
 * under a log capture, and then compare values, warnings and the bytes left on disk. Reopening the
 * same path with a second store is how they tell what reached the file from what one store merely
 * remembers. Tests that need a killed process, a lowered file size limit or fewer rights fork a
 * child, which reports through a pipe byte or the bits of its exit code, because assertions made
 * in the child would not reach the parent's result.
 */
#include "platform/io/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/sqlite/settings_store.h"
#include "platform/backend/sqlite/write_hold.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::SettingsStore;
using platform::SqliteSettingsStore;

// Gives a test its own folder and removes it when the scope ends. Declare it before any store that
// uses it, so the store is destroyed first. A forked child holds a copy too, so children must
// leave through _exit or a signal, or they would delete the folder under the parent.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::random_device random;
        // The process id and a random number keep test processes that run at the same time out of
        // each other's folders.
        path = fs::temp_directory_path() /
               ("runshot-settings-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, the same as an empty file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and a store can open the file right after.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// --- Rules every store shares ---------------------------------------------------

struct StoreKind {
    // Becomes the last part of the test name, so it has to keep to letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // Builds a fresh store for one test. The path is where a store with a file should put it; the
    // memory store ignores it.
    std::function<std::unique_ptr<SettingsStore>(const fs::path&)> make;
};

// GoogleTest would print the kind's bytes (pointers that change from build to build) into the
// test names ctest shows; its name reads better and stays put.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class SettingsStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // Must stay above the store: members are destroyed in reverse order, so the store closes its
    // file before the folder goes.
    TempFolder temp;
    std::unique_ptr<SettingsStore> store = GetParam().make(temp.path / "settings.db");
};

TEST_P(SettingsStoreTest, ValuesReadBackOnlyWithTheTypeTheyWereWrittenWith) {
    store->SetInt("i", 42);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "hello");

    // One read of a key. The alternative held by defaultValue picks the getter, and expected must
    // hold the same alternative, or std::get throws.
    struct Read {
        const char* key;
        std::variant<int, float, std::string> defaultValue;
        std::variant<int, float, std::string> expected;
    };
    // Each default differs from the stored value, so a result shows where it came from. Key "f"
    // holds 2.5: read as a float with default 2.0 it gives 2.5, but read as an int with default 7
    // it gives 7, not a converted 2.
    const std::vector<Read> reads = {
        {"i", -1, 42},
        {"i", 1.5f, 1.5f},
        {"i", std::string("d"), std::string("d")},
        {"f", 2.0f, 2.5f},
        {"f", 7, 7},
        {"f", std::string("d"), std::string("d")},
        {"s", std::string(""), std::string("hello")},
        {"s", 9, 9},
        {"s", 0.25f, 0.25f},
        {"missing", 50, 50},
        {"missing", 0.5f, 0.5f},
        {"missing", std::string("x"), std::string("x")},
    };
    for (const Read& r : reads) {
        // The index follows the order of the variant: 0 is int, 1 is float and 2 is string.
        SCOPED_TRACE(std::string(r.key) + " read as type #" + std::to_string(r.defaultValue.index()));
        if (auto* i = std::get_if<int>(&r.defaultValue)) {
            EXPECT_EQ(store->GetInt(r.key, *i), std::get<int>(r.expected));
        } else if (auto* f = std::get_if<float>(&r.defaultValue)) {
            EXPECT_EQ(store->GetFloat(r.key, *f), std::get<float>(r.expected));
        } else {
            EXPECT_EQ(store->GetString(r.key, std::get<std::string>(r.defaultValue)),
                      std::get<std::string>(r.expected));
        }
    }
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));
    EXPECT_FALSE(store->HasKey("missing"));

    // Writing another type replaces the value and its type.
    store->SetString("i", "now text");
    // The old 42 must not linger under the int type, so the int getter falls back to its default.
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_P(SettingsStoreTest, EdgeValuesRoundTripExactly) {
    // The length is given because the constructor that takes only a pointer would stop at the NUL
    // and leave just "a".
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    // The smallest positive float, which becomes zero if denormals are flushed on the way in or
    // out.
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // Needs all its digits: a store that kept six significant digits would return 3.14159, which
    // is a different float.
    store->SetFloat("pi", 3.14159274f);
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("long", longText);
    store->SetString("utf8", "Größe ⚙ 高さ");

    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so EXPECT_EQ could not pass here. The default of 1.0f tells a
    // kept NaN from a lost entry, which matters because SQLite turns a bound NaN into NULL.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_TRUE(store->HasKey("empty"));
    // An empty string is a stored value, not an absent one, so the default must not be returned.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetString("utf8"), "Größe ⚙ 高さ");
}

TEST_P(SettingsStoreTest, KeysAreDataEvenWhenTheyLookLikeSql) {
    // Quotes and statement text would break a query built by joining strings, "%" and "_" are
    // wildcards to LIKE, and the empty string is a key like the others.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "'); DROP TABLE settings; --", "%", "_", "a' OR '1'='1", "", "Upgrade ✓_Level",
    };
    store->SetInt("Money", 50);
    // Every key is written before the first is read, with its own number from 100 to 107. If two
    // keys were folded into one, the later write would show up under the earlier key.
    for (size_t i = 0; i < keys.size(); ++i)
        store->SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    // Would be found if the quote in "it's" were dropped rather than stored.
    EXPECT_FALSE(store->HasKey("its"));
    EXPECT_EQ(store->GetInt("Money"), 50);

    store->DeleteKey("%");  // no pattern matching: only that key goes
    EXPECT_FALSE(store->HasKey("%"));
    EXPECT_TRUE(store->HasKey("_"));
    EXPECT_EQ(store->GetInt("Money"), 50);
}

TEST_P(SettingsStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->DeleteKey("a");
    // Deleting a key that is not there must do nothing, and leave "b" alone.
    store->DeleteKey("never written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 7), 7);
    EXPECT_EQ(store->GetString("b"), "two");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("a", 3);  // still usable afterwards
    EXPECT_EQ(store->GetInt("a"), 3);
}

// Runs each TEST_P above once per kind. The last lambda names the runs, giving for example
// Stores/SettingsStoreTest.DeleteKeyAndDeleteAll/Sqlite instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const fs::path&) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<platform::MemorySettingsStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](const fs::path& file) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<platform::SqliteSettingsStore>(file);
                                }}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The SQLite file --------------------------------------------------------------

TEST(SqliteSettingsStoreTest, ReopenKeepsValuesTypesAndDeletions) {
    TempFolder temp;
    // Neither "not yet" nor "there" exists, so the store has to create both folders before it can
    // create the file.
    const fs::path file = temp.path / "not yet" / "there" / "settings.db";
    {
        LogCapture log;
        SqliteSettingsStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        // Creating a new file is an ordinary first start, so not even an informational line is
        // expected.
        EXPECT_EQ(log.lines().size(), 0u);
        store.SetInt("Money", 1250);
        store.SetFloat("Height", 3.75f);
        store.SetString("Name", "runner");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    SqliteSettingsStore store(file);
    EXPECT_EQ(store.GetInt("Money"), 1250);
    EXPECT_EQ(store.GetFloat("Height"), 3.75f);
    // The type has to survive in the file as well: Money was written as an int, so a float read
    // still gives the default after reopening.
    EXPECT_EQ(store.GetFloat("Money", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Name"), "runner");
    EXPECT_FALSE(store.HasKey("Gone"));
}

// Another program (or an older build) may have stored a whole number an int can't hold: it reads
// as the nearest int, with a warning naming the key, not as its low 32 bits (4294967301 as 5).
TEST(SqliteSettingsStoreTest, AStoredNumberPastAnIntReadsAsTheNearestInt) {
    struct Case {
        const char* stored;
        int read;
        bool warned;
    };
    // The first number is 2^32 + 5, whose low 32 bits are 5. The second is one past INT_MAX, and
    // its low 32 bits would read as INT_MIN. INT_MAX and INT_MIN themselves still fit, so they
    // must come back without a warning.
    const Case cases[] = {
        {"4294967301", INT_MAX, true},
        {"2147483648", INT_MAX, true},
        {"-4294967301", INT_MIN, true},
        {"9223372036854775807", INT_MAX, true},
        {"2147483647", INT_MAX, false},
        {"-2147483648", INT_MIN, false},
        {"-3", -3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempFolder temp;
        // The store is opened once first to create the table and a Money row, because the UPDATE
        // below changes an existing row and would do nothing without one. That store is a
        // temporary, closed before Python opens the file.
        const fs::path file = temp.path / "settings.db";
        { SqliteSettingsStore(file).SetInt("Money", 1); }
        // Written past the store, as another program would: through Python's own SQLite.
        const std::string command =
            "python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); "
            "db.execute(\"UPDATE settings SET value = ? WHERE key = ?\", (int(sys.argv[2]), \"Money\")); "
            "db.commit()' '" +
            file.string() + "' '" + c.stored + "'";
        // Needs python3 on the path. A failed command stops the test here, as the checks below
        // would otherwise read the 1 written above.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Starts before the store opens, so the warning is caught whether it comes while loading
        // or while reading.
        LogCapture log;
        SqliteSettingsStore store(file);
        EXPECT_EQ(store.GetInt("Money"), c.read);
        // Compared with the flag in both directions: numbers out of range must be reported, and
        // those in range must not be.
        EXPECT_EQ(log.Contains("'Money' holds " + std::string(c.stored)), c.warned);
    }
}

TEST(SqliteSettingsStoreTest, AWriteThatReturnedSurvivesSigkill) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only writes to the pipe, and the parent only reads from it.
        close(pipeFds[0]);
        SqliteSettingsStore store(file);
        store.SetInt("Money", 1234);
        store.SetString("LastWords", "written");
        char done = 'w';
        // The byte goes out only after both setters have returned, so the parent cannot kill the
        // child too early. Leaving by _exit skips the destructors, which would remove the folder
        // the parent still needs.
        if (write(pipeFds[1], &done, 1) != 1) _exit(1);
        for (;;)
            pause();  // killed here, with the store still open
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0.
    // Otherwise read would wait for ever.
    close(pipeFds[1]);
    char done = 0;
    ASSERT_EQ(read(pipeFds[0], &done, 1), 1) << "the child did not report its write";
    close(pipeFds[0]);
    // SIGKILL cannot be caught, so the child's store gets no chance to flush or close, and only
    // what the setters already handed over can survive.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    SqliteSettingsStore store(file);
    // Whatever files the killed process left beside the database must not be taken for damage.
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_EQ(store.GetInt("Money"), 1234);
    EXPECT_EQ(store.GetString("LastWords"), "written");
    EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 0);
}

// A real settings file, big enough to span many pages.
std::string MakeRealDatabase(const fs::path& folder) {
    // Named apart from settings.db so that callers can build it in the folder they are testing in.
    const fs::path file = folder / "real.db";
    {
        // The store lives in its own scope so that it is closed before the bytes are read, since
        // late writes may still sit in the log beside the file. The 400 values of 300 bytes come
        // to 120,000 bytes.
        SqliteSettingsStore store(file);
        for (int i = 0; i < 400; ++i)
            store.SetString("key " + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    return ReadBytes(file);
}

TEST(SqliteSettingsStoreTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
    struct Case {
        const char* name;
        // Puts the unusable file in place. The folder is there for cases that first build a real
        // database to cut up.
        std::function<void(const fs::path& file, const fs::path& folder)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& file, const fs::path&) {
             WriteBytes(file, "this is not a database, just text that someone saved here\n" +
                                  std::string(5000, '\x7f'));
         }},
        {"truncated database",
         [](const fs::path& file, const fs::path& folder) {
             std::string bytes = MakeRealDatabase(folder);
             // The first half keeps a valid header, but pages the database refers to are gone.
             WriteBytes(file, bytes.substr(0, bytes.size() / 2));
         }},
        {"header only",
         [](const fs::path& file, const fs::path& folder) {
             // SQLite's header is 100 bytes long, so 60 bytes start like a database but end inside
             // the header.
             WriteBytes(file, MakeRealDatabase(folder).substr(0, 60));
         }},
        // The store keeps a write-ahead log beside the file: a bad file's log goes with it,
        // rather than being replayed into the fresh store.
        {"garbage with a write-ahead log beside it",
         [](const fs::path& file, const fs::path&) {
             WriteBytes(file, std::string(4096, '\x7f'));
             WriteBytes(file.string() + "-wal", "log of the damaged file");
             WriteBytes(file.string() + "-shm", "index of the damaged file");
         }},
        // A damaged real database whose header still reads: only a check of the file alone
        // finds it, as opening it with its log would replay or drop the log first.
        {"truncated database with a write-ahead log beside it",
         [](const fs::path& file, const fs::path& folder) {
             std::string bytes = MakeRealDatabase(folder);
             WriteBytes(file, bytes.substr(0, bytes.size() / 2));
             WriteBytes(file.string() + "-wal", "log of the damaged file");
         }},
        {"truncated database with only a log index beside it",
         [](const fs::path& file, const fs::path& folder) {
             std::string bytes = MakeRealDatabase(folder);
             WriteBytes(file, bytes.substr(0, bytes.size() / 2));
             WriteBytes(file.string() + "-shm", "index of the damaged file");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp.path / "settings.db";
        c.damage(file, temp.path);
        // Taken before the store opens the path, as the reference for the bytes that must be found
        // under the new name.
        const std::string original = ReadBytes(file);
        // Holds the log files this case really created, so cases without any have nothing to
        // compare later.
        std::vector<std::pair<std::string, std::string>> sides;
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(file.string() + suffix))
                sides.emplace_back(suffix, ReadBytes(file.string() + suffix));

        // Lives outside the scope below because the moved file is read after the store has closed.
        std::optional<fs::path> moved;
        {
            LogCapture log;
            SqliteSettingsStore store(file);
            ASSERT_TRUE(store.movedAside().has_value());
            moved = store.movedAside();
            // Staying in the same folder lets the player find the file next to the new one.
            EXPECT_EQ(moved->parent_path(), file.parent_path());
            // rfind with position 0 can match only at the start, so this checks the prefix.
            EXPECT_EQ(moved->filename().string().rfind("settings.db.corrupt-", 0), 0u) << *moved;
            // An ASSERT rather than an EXPECT, because the messages below index the first log
            // line.
            ASSERT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains(file.string())) << log.lines()[0];
            EXPECT_TRUE(log.Contains(moved->string())) << log.lines()[0];

            EXPECT_TRUE(store.IsPersistent());
            // The real database held "key 1", so this shows that the new store starts empty
            // instead of salvaging rows.
            EXPECT_FALSE(store.HasKey("key 1"));
            store.SetInt("Money", 77);
        }
        EXPECT_EQ(ReadBytes(*moved), original);
        // The suffix is appended to the new name, so SQLite would still pair the moved file with
        // its log.
        for (const auto& [suffix, bytes] : sides)
            EXPECT_EQ(ReadBytes(moved->string() + suffix), bytes) << suffix << " went with the file";

        LogCapture log;
        SqliteSettingsStore reopened(file);
        EXPECT_EQ(log.lines().size(), 0u);
        EXPECT_EQ(reopened.GetInt("Money"), 77);
    }
}

// A store SQLite cannot open is not a damaged one: the player's progress may be in it. It stays
// exactly where and what it is, and this session's settings live in memory.
void ExpectLeftUntouched(const std::function<void(const fs::path& file, const fs::path& folder)>& block) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    block(file, temp.path);
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.path))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before the two listings
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    {
        LogCapture log;
        SqliteSettingsStore store(file);
        EXPECT_FALSE(store.movedAside().has_value());
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(file.string())) << log.lines()[0];
        EXPECT_TRUE(log.Contains("left untouched")) << log.lines()[0];
        store.SetInt("Money", 77);
        EXPECT_EQ(store.GetInt("Money"), 77);
    }
    // Checked after the store has closed, so a log, journal or renamed copy left behind by opening
    // or closing would show up.
    EXPECT_EQ(listing(), before);
    // Gives the owner full rights again, so the temporary folder can be removed even if block took
    // them away.
    fs::permissions(file, fs::perms::owner_all);
}

TEST(SqliteSettingsStoreTest, AFolderInTheFilesPlaceIsLeftUntouched) {
    ExpectLeftUntouched([](const fs::path& file, const fs::path&) {
        fs::create_directory(file);
        WriteBytes(file / "inside.txt", "kept");
        // The journal name SQLite itself would use for this path; deleting it as a leftover would
        // change the listing.
        WriteBytes(file.string() + "-journal", "stale journal");
    });
}

TEST(SqliteSettingsStoreTest, AFileWithoutPermissionIsLeftUntouched) {
    TempFolder temp;
    // Anyone may rename files here, so a store that wanted to move the file aside could.
    fs::permissions(temp.path, fs::perms::all);
    const fs::path file = temp.path / "settings.db";
    const std::string original = MakeRealDatabase(temp.path);
    WriteBytes(file, original);
    fs::permissions(file, fs::perms::none);
    // Giving up root cannot be undone within a process, so it happens in a child and the parent
    // keeps its rights.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root opens a file whatever its mode: the child gives root up first.
        constexpr uid_t kNobody = 65534;
        // The group goes first, since after setuid the process no longer has the right to change
        // it. Exit code 100 lies above 15, the largest sum of the failure bits.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
        LogCapture log;
        SqliteSettingsStore store(file);
        // Each check sets its own bit, so the exit code tells which ones failed: 6, for example,
        // means still persistent (2) and a wrong warning (4).
        int failures = 0;
        if (store.movedAside()) failures |= 1;
        if (store.IsPersistent()) failures |= 2;
        if (log.CountAtLeast(platform::LogLevel::Warning) != 1 || !log.Contains(file.string()) ||
            !log.Contains("left untouched"))
            failures |= 4;
        store.SetInt("Money", 77);
        if (store.GetInt("Money") != 77) failures |= 8;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 moved aside, 2 persistent, 4 warning, 8 memory store; "
                                         "100 could not give root up";
    // Without this the parent could not read the file back when it is not running as root.
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    for (const auto& entry : fs::directory_iterator(temp.path))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

TEST(SqliteSettingsStoreTest, SecondCorruptionInTheSameSecondKeepsBothFiles) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    LogCapture log;
    WriteBytes(file, std::string(4096, 'A'));
    SqliteSettingsStore first(file);
    // Closed before the path is overwritten, so the first store has finished with the file. Its
    // movedAside() is still read after that.
    first.Close();
    WriteBytes(file, std::string(4096, 'B'));
    SqliteSettingsStore second(file);
    ASSERT_TRUE(first.movedAside() && second.movedAside());
    // A rename replaces an existing target on POSIX, so reusing the name would silently destroy
    // the first file.
    EXPECT_NE(*first.movedAside(), *second.movedAside());
    EXPECT_EQ(ReadBytes(*first.movedAside()), std::string(4096, 'A'));
    EXPECT_EQ(ReadBytes(*second.movedAside()), std::string(4096, 'B'));
}

TEST(SqliteSettingsStoreTest, FailingWriteWarnsAndLeavesTheStoreUsable) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    {
        SqliteSettingsStore store(file);
        store.SetString("keep", "old");
    }
    // The child cannot grow any file past the current size, as on a full disk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ kills the process. When it is ignored, a write past the
        // limit fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        SqliteSettingsStore store(file);
        // Set after the store has opened, so only the write is affected. The limit applies to each
        // file the process writes, the log included, and 200,000 bytes cannot fit under the size
        // of a database holding one short value.
        rlimit limit{static_cast<rlim_t>(fs::file_size(file)), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        store.SetString("big", std::string(200000, 'x'));
        int failures = 0;
        if (log.CountAtLeast(platform::LogLevel::Warning) != 1) failures |= 1;
        if (!log.Contains(file.string()) || !log.Contains("'big'")) failures |= 2;
        if (store.GetString("keep") != "old") failures |= 4;
        // A value the file refused must not appear in memory either. This differs from a write
        // held up by a lock, which stays readable and is stored later.
        if (store.HasKey("big")) failures |= 8;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "bits: 1 no single warning, 2 warning text, 4 old value, 8 partial write";

    // The limit was the child's alone, so the parent opens the file normally and sees what the
    // failed write left behind.
    LogCapture log;
    SqliteSettingsStore store(file);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(store.GetString("keep"), "old");
    EXPECT_FALSE(store.HasKey("big"));
}

// --- Another process holding the file ---------------------------------------------------

// How long a call took, on a steady clock: a loose bound that tells "returned at once" from a
// wait for the lock (seconds), not a measure of speed.
template <typename F>
double Millis(F&& call) {
    // A steady clock never jumps when the system time is set, so the difference cannot be negative
    // or wildly off.
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST(SqliteSettingsStoreTest, AWriteMeetingALockReturnsAtOnceAndIsStoredOnceTheLockGoes) {
    struct Case {
        const char* name;
        // What happens after the lock goes: the next frame's flush, or the end of the session.
        std::function<void(SqliteSettingsStore&)> after;
    };
    const std::vector<Case> cases = {
        {"flushed at a later frame", [](SqliteSettingsStore& store) { EXPECT_TRUE(store.Flush()); }},
        {"flushed at exit", [](SqliteSettingsStore& store) { store.Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp.path / "settings.db";
        LogCapture log;
        SqliteSettingsStore store(file);
        // Written before the lock is taken, so the store is already open and working when it first
        // meets the lock.
        store.SetInt("Money", 100);
        platform::SqliteWriteHold hold(file);
        ASSERT_TRUE(hold.held());

        // The last value is 100 + 20 = 120, the one expected below both from memory and from the
        // file.
        for (int i = 1; i <= 20; ++i)
            EXPECT_LT(Millis([&] { store.SetInt("Money", 100 + i); }), 100.0) << "write " << i << " waited";
        EXPECT_LT(Millis([&] { store.SetString("Name", "runner"); }), 100.0);
        EXPECT_EQ(store.GetInt("Money"), 120);  // the game reads what it wrote
        EXPECT_FALSE(store.Flush());            // still held: nothing waits, nothing is dropped
        // Twenty-one writes and one flush have met the lock by now, and a warning for each would
        // flood the log.
        EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1) << "one warning for the whole lock";
        EXPECT_TRUE(log.Contains("locked"));

        hold.Release();
        c.after(store);
        // A separate store that has to read the file, so values still waiting in the first one
        // would not be found.
        SqliteSettingsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("Money"), 120);
        EXPECT_EQ(reopened.GetString("Name"), "runner");
    }
}

// --- Writes that go together ----------------------------------------------------------------

TEST(SqliteSettingsStoreTest, ABatchReachesTheFileWholeOrNotAtAll) {
    struct Case {
        const char* name;
        // Both children end by SIGKILL. The only difference is whether the batch had ended by
        // then.
        bool killedInside;  // killed before the batch ended
    };
    for (const Case c : {Case{"killed inside the batch", true}, Case{"killed after it", false}}) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp.path / "settings.db";
        {
            SqliteSettingsStore store(file);
            store.SetInt("Money", 312);
        }
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SqliteSettingsStore store(file);
            // Held in an optional so that one case can end it early with reset() while the other
            // leaves it open until the kill.
            std::optional<SettingsStore::Batch> batch(&store);
            store.SetInt("Money", 222);
            store.SetFloat("Range", 1.5f);
            store.SetInt("Range_Level", 1);
            // Ending the batch is what commits it. Without this the three setters have returned,
            // yet none of their values may be in the file.
            if (!c.killedInside) batch.reset();
            char done = 'w';
            if (write(pipeFds[1], &done, 1) != 1) _exit(1);
            for (;;)
                pause();
        }
        close(pipeFds[1]);
        char done = 0;
        ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
        close(pipeFds[0]);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        SqliteSettingsStore store(file);
        // Killed inside the batch, Money is still 312 and the Range keys are absent; killed after
        // it, Money is 222 and both are there. A mix would mean the batch was split.
        EXPECT_EQ(store.GetInt("Money"), c.killedInside ? 312 : 222);
        EXPECT_EQ(store.HasKey("Range"), !c.killedInside);
        EXPECT_EQ(store.GetInt("Range_Level"), c.killedInside ? 0 : 1);
    }
}

TEST(SqliteSettingsStoreTest, ABatchHeldBackByALockIsStoredWhole) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    LogCapture log;
    SqliteSettingsStore store(file);
    platform::SqliteWriteHold hold(file);
    ASSERT_TRUE(hold.held());
    {
        // The batch ends while the lock is still held, so its commit cannot go through and all its
        // changes must wait together.
        SettingsStore::Batch batch(&store);
        store.SetInt("Money", 222);
        {
            SettingsStore::Batch inner(&store);  // nested: the outer one commits
            store.SetInt("Range_Level", 1);
        }
        // Deletes a key that was never written, so a deletion with nothing to remove is part of
        // the waiting batch too.
        store.DeleteKey("Gone");
    }
    hold.Release();
    // True means that nothing is left waiting, so the reopened store below can expect the whole
    // batch.
    ASSERT_TRUE(store.Flush());
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Money"), 222);
    EXPECT_EQ(reopened.GetInt("Range_Level"), 1);
}

// --- Files the store must not take over ---------------------------------------------------

TEST(SqliteSettingsStoreTest, AnotherProgramsDatabaseIsMovedAsideUnwritten) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    {
        // Used here as a plain way to run SQL on the file. The test relies on the table and its
        // row being in the file once this scope ends, before the bytes are taken.
        platform::SqliteWriteHold other(file);
        ASSERT_TRUE(other.Run("CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT)"));
        ASSERT_TRUE(other.Run("INSERT INTO photos (name) VALUES ('beach')"));
    }
    const std::string original = ReadBytes(file);
    LogCapture log;
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.movedAside().has_value());
        EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(file.string()) && log.Contains("another program's database"));
        // Naming a table found in the file helps the player see whose database it is.
        EXPECT_TRUE(log.Contains("photos"));
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("Money", 5);
        // Compared after a write, so it also shows that the new settings went to the fresh file
        // and not to the one moved aside.
        EXPECT_EQ(ReadBytes(*store.movedAside()), original);
    }
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Money"), 5);
}

TEST(SqliteSettingsStoreTest, RowsOfAnUnknownTypeAreKeptAsTheyAre) {
    TempFolder temp;
    const fs::path file = temp.path / "settings.db";
    {
        SqliteSettingsStore store(file);
        store.SetInt("Money", 50);
    }
    {
        platform::SqliteWriteHold newer(file);
        // Adds a row with type 7 and a two-byte blob, a type this store does not know, as a newer
        // build might.
        ASSERT_TRUE(newer.Run("INSERT INTO settings (key, type, value) VALUES ('Skins', 7, x'0102')"));
    }
    // The second session is the real check: the first one overwrites, deletes and resets, and the
    // row must still be there for the next.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        LogCapture log;
        SqliteSettingsStore store(file);
        EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("'Skins'"));
        // The key counts as present although no getter can read it, so the int read below falls
        // back to -1. In the second session that also shows that the 3 and 4 set earlier were
        // never stored.
        EXPECT_TRUE(store.HasKey("Skins"));
        EXPECT_EQ(store.GetInt("Skins", -1), -1);
        EXPECT_EQ(store.GetInt("Money"), 50);
        // Neither a write, a deletion nor a reset takes the row away.
        store.SetInt("Skins", 3);
        EXPECT_EQ(store.GetInt("Skins"), 3);  // for this session
        store.DeleteKey("Skins");
        store.SetInt("Skins", 4);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("Money"));
        // Puts back what DeleteAll removed, because the second session again expects to find 50.
        store.SetInt("Money", 50);
    }
}

TEST(SqliteSettingsStoreTest, AReadOnlyFolderIsReadAndSaysProgressIsNotKept) {
    TempFolder temp;
    // A folder inside the temporary one, so it can be made read-only while the path leading to it
    // stays open to other users.
    const fs::path folder = temp.path / "save";
    const fs::path file = folder / "settings.db";
    {
        SqliteSettingsStore store(file);
        store.SetInt("LastLevel", 7);
        store.SetInt("Money", 1247);
    }
    const std::string original = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Read and enter, but not write: files can be opened, yet SQLite can create no log or journal
    // beside the database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The child may run as another user, who needs the right to pass through this folder to reach
    // the one below.
    fs::permissions(temp.path, fs::perms::all);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
        LogCapture log;
        SqliteSettingsStore store(file);
        int failures = 0;
        // The saved progress must still be readable even though nothing new can be stored.
        if (store.GetInt("LastLevel") != 7 || store.GetInt("Money") != 1247) failures |= 1;
        if (store.IsPersistent() || store.movedAside()) failures |= 2;
        if (log.CountAtLeast(platform::LogLevel::Warning) != 1 || !log.Contains("read-only") ||
            !log.Contains(folder.string()) || !log.Contains("not be kept")) {
            failures |= 4;
            // Printed to stderr because the parent sees only the exit code and could not show
            // which warning was wrong.
            for (const std::string& line : log.lines())
                std::fprintf(stderr, "%s\n", line.c_str());
        }
        store.SetInt("Money", 2000);
        if (store.GetInt("Money") != 2000) failures |= 8;
        store.Close();
        // Closing with an unsaved 2000 must not warn again, as the player was already told when
        // the store opened.
        if (log.CountAtLeast(platform::LogLevel::Warning) != 1) failures |= 16;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Done before the next assertion can return early, because the files inside cannot be deleted
    // while the folder lacks write permission.
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 values not read, 2 persistent or moved, 4 warning, "
                                         "8 memory, 16 more warnings; 100 could not give root up";
    EXPECT_EQ(ReadBytes(file), original);
}

}  // namespace
