// Remote-tunable progression lists and their fallbacks.
#include "core/remote_lists.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/io/remote_config.h"

using namespace Corvane::Core;

TEST(RemoteLists, DefaultsHaveTheirFullLength) {
    struct Case {
        RemoteTable table;
        size_t count;
        double first, last;
    };
    // Each row gives the table, its number of entries and its first and last value, so a list that
    // lost or gained an entry or was reordered at the ends is noticed.
    const Case cases[] = {
        {RemoteLists::WeaponEvolveHeight, 15, 18, 150}, {RemoteLists::ExtraHealthElevation, 15, 5, 75},
        {RemoteLists::EnemyHealthIncrease, 14, 0, 5},   {RemoteLists::MoneyIncrease, 15, 2, 16},
        {RemoteLists::WeaponDamageValues, 14, 1, 25},
    };
    for (const Case& c : cases) {
        // A null configuration means there is no remote source, and the built-in list is returned.
        const auto v = RemoteLists::Read(nullptr, c.table);
        // Stops on a wrong size, since front() and back() below need a list that is not empty.
        ASSERT_EQ(v.size(), c.count) << c.table.key;
        EXPECT_EQ(v.front(), c.first);
        EXPECT_EQ(v.back(), c.last);
    }
    // Checks an entry from the middle that has decimals, after the conversion to float.
    EXPECT_FLOAT_EQ(RemoteLists::ReadFloats(nullptr, RemoteLists::EnemyHealthIncrease)[2], 1.45f);
}

TEST(RemoteLists, ParsingRules) {
    struct Case {
        const char* text;
        bool integers;
        bool ok;
        std::vector<double> values;
    };
    // The same text can pass or fail depending on the kind of list: "1.5*2" is fine for decimals
    // and refused for integers. Spaces around a piece and a leading plus are accepted. The last
    // row has only digits but does not fit an int.
    const Case cases[] = {
        {"1*2*3", true, true, {1, 2, 3}}, {" -4 * +5 ", true, true, {-4, 5}},
        {"1.5*2", false, true, {1.5, 2}}, {"1e2*.5", false, true, {100, 0.5}},
        {"1*2*", true, false, {}},    // a trailing star leaves an empty piece
        {"1.5*2", true, false, {}},   // no decimals in an integer list
        {"1,5*2", false, false, {}},  // the decimal point is always '.'
        {"", false, false, {}},           {"nan*1", false, false, {}},
        {"99999999999", true, false, {}},
    };
    for (const Case& c : cases) {
        // The list starts with a marker value. A good parse has to replace it, not append to it,
        // and a failed one has to leave it as it was, even if some pieces were read before the bad
        // one.
        std::vector<double> out{42};
        std::string error;
        EXPECT_EQ(RemoteLists::Parse(c.text, c.integers, out, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.values) << c.text;
        } else {
            EXPECT_EQ(out, std::vector<double>{42}) << c.text;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(RemoteLists, RemoteValuesWinUnlessBrokenOrShort) {
    platform::RemoteConfig remote;
    // 15 values where the built-in list has 14. A longer list is accepted whole, so the 9 at the
    // end has to be there.
    remote.Set("WeaponDamageValues", "2*2*2*2*2*2*2*2*2*2*2*2*2*2*9");
    remote.Set("MoneyIncrease", "1*2*x");
    remote.Set("WeaponEvolveHeight", "10*20");
    platform::LogCapture log;
    EXPECT_EQ(RemoteLists::Read(&remote, RemoteLists::WeaponDamageValues).back(), 9);
    // One unreadable piece discards the whole list. The two good values in front of it are not
    // used.
    EXPECT_EQ(RemoteLists::ReadInts(&remote, RemoteLists::MoneyIncrease).size(), 15u);
    EXPECT_TRUE(log.Contains("MoneyIncrease"));
    // Both numbers can be read, but two entries are too few, so the built-in list with its first
    // value of 18 is used.
    EXPECT_EQ(RemoteLists::Read(&remote, RemoteLists::WeaponEvolveHeight).front(), 18);
    EXPECT_TRUE(log.Contains("2 entries where the game needs 15"));
    // A caller can ask for more, e.g. money steps for every elevation threshold.
    remote.Set("MoneyIncrease", "1*1*1*1*1*1*1*1*1*1*1*1*1*1*1");
    // The same 15 entries would pass without the third argument. With 16 asked for they are too
    // few, and the first value is the built-in 2 and not the remote 1.
    EXPECT_EQ(RemoteLists::ReadInts(&remote, RemoteLists::MoneyIncrease, 16).front(), 2);
}

TEST(RemoteLists, AbsurdValuesFallBackToTheBuiltInList) {
    // Each list within the range its table allows, then one entry past it.
    struct Case {
        RemoteTable table;
        const char* absurd;
    };
    // Each row has the full number of entries and only its last value is out of bounds, so neither
    // the length rule nor the parser can be what rejects it. 2147483646, for example, still fits
    // an int and is stopped by the range alone.
    const Case cases[] = {
        {RemoteLists::MoneyIncrease, "2*3*4*5*6*7*8*9*10*11*12*13*14*15*2147483646"},
        {RemoteLists::MoneyIncrease, "2*3*4*5*6*7*8*9*10*11*12*13*14*15*-16"},
        {RemoteLists::WeaponEvolveHeight, "18*25*38*47*58*65*76*85*95*105*115*125*135*140*2000000"},
        {RemoteLists::ExtraHealthElevation, "5*10*15*20*25*30*35*40*45*50*55*60*65*70*1e39"},
        {RemoteLists::EnemyHealthIncrease, "0*1*1.45*1.9*2.3*2.5*2.6*2.8*3*3.3*3.6*4.2*4.5*-5"},
        {RemoteLists::WeaponDamageValues, "1*1.2*2*4*6*8*9*10*12*15*16*20*22*1e300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absurd);
        // A new configuration for each row, so that a bad list from the row before cannot take
        // part.
        platform::RemoteConfig remote;
        remote.Set(c.table.key, c.absurd);
        platform::LogCapture log;
        // The whole list is compared, which shows that the good entries are dropped along with the
        // bad one.
        EXPECT_EQ(RemoteLists::Read(&remote, c.table), RemoteLists::Read(nullptr, c.table));
        EXPECT_TRUE(log.Contains(c.table.key));
        // The reason is checked too, because a parse error would lead to the same fallback.
        EXPECT_TRUE(log.Contains("out of range"));
    }
    // A retuned list well within range is taken as it is.
    platform::RemoteConfig remote;
    // Ten times the built-in values at both ends, 20 for 2 and 160 for 16, so the range leaves
    // real room for tuning.
    remote.Set("MoneyIncrease", "20*30*40*50*60*70*80*90*100*110*120*130*140*150*160");
    EXPECT_EQ(RemoteLists::ReadInts(&remote, RemoteLists::MoneyIncrease).back(), 160);
}
