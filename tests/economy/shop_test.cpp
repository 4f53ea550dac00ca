// The upgrade shop: purchases, affordability, the maximum, remote price and value lists.
#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <vector>

#include "core/core.h"
#include "core/game_data.h"
#include "economy/upgrade_button.h"
#include "economy/upgrade_data.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/io/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

using Corvane::Tools::UpgradeSystem::UpgradeButton;
using Corvane::Tools::UpgradeSystem::UpgradeData;

// Checks the shop from two sides: UpgradeButtons pressed in a small headless scene, and the price
// and value lists that UpgradeData works out from its authored levels and the remote config. The
// helper here builds an upgrade whose remote keys come from its name, such as PowerPrices and
// PowerValues; the button stores the bought value under the name itself and the level under
// Power_Level. Scene tests seed stored levels and remote lists before Shop::Open, which stores the
// money and loads the scene. The list tests need no scene and ask UpgradeData directly.
std::shared_ptr<UpgradeData> Upgrade(const std::string& name, std::vector<UpgradeData::UpgradeLevel> levels) {
    auto data = std::make_shared<UpgradeData>();
    data->UpgradeName = name;
    data->pricesRemoteKey = name + "Prices";
    data->valuesRemoteKey = name + "Values";
    data->defaultUpgradeData = std::move(levels);
    return data;
}

struct Shop : ::testing::Test {
    platform::Engine engine;
    // Each pair is a price and the value it buys. Two pairs give levels 0 to 2, shown as 1 to 3,
    // with 2 as the maximum.
    std::shared_ptr<UpgradeData> power = Upgrade("Power", {{100, 1.5f}, {250, 2.0f}});
    std::shared_ptr<UpgradeData> speed = Upgrade("Speed", {{30, 1.1f}, {60, 1.2f}});
    std::vector<UpgradeButton*> buttons;
    // Counts OnUpgrade calls. Open does not set it back, so it adds up over a whole test.
    int upgrades = 0;

    // A start screen with one button per upgrade and `money` in the purse.
    void Open(int money) {
        // Stored before the load, because GameData takes its purse from the store when the scene
        // comes up.
        engine.settings().SetInt("Money", money);
        engine.scenes().Register(1, "Shop", [this](platform::Scene& s) {
            s.CreateGameObject("GameData").AddComponent<Corvane::Core::GameData>();
            // The builder runs again on a second Open in the same test; the old pointers would
            // lead into the scene that was replaced.
            buttons.clear();
            for (const auto& data : {power, speed}) {
                platform::GameObject& go = s.CreateGameObject("Upgrade" + data->UpgradeName);
                auto& b = go.AddComponent<UpgradeButton>();
                b.upgradeData = data;
                b.button = go.AddComponent<platform::Button>();
                auto child = [&](const char* name) -> platform::GameObject& {
                    return s.CreateGameObject(name, &go.transform());
                };
                b.LevelText = child("Level").AddComponent<platform::Text>();
                b.NameOfUpgradeText = child("Name").AddComponent<platform::Text>();
                b.moneyText = child("Price").AddComponent<platform::Text>();
                b.grayFilter = child("Gray");
                b.priceArea = child("PriceArea");
                b.maxArea = child("MaxArea");
                // As the shop authors it: the click buys.
                b.button->onClick.AddPersistentListener(b, [&b] { b.HandleLevelUp(); });
                b.OnUpgrade.AddPersistentListener(b, [this] { ++upgrades; });
                buttons.push_back(&b);
            }
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0 / 60);
    }
    // The indices follow the order of the builder's loop: power first, then speed.
    UpgradeButton& Power() { return *buttons[0]; }
    UpgradeButton& Speed() { return *buttons[1]; }
    int Money() { return Corvane::Core::CORE::Data->Money(); }
};

TEST_F(Shop, WorkedExampleUpToTheMaximum) {
    Open(120);
    UpgradeButton& b = Power();
    EXPECT_EQ(b.Level(), 0);
    EXPECT_EQ(b.LevelText->text(), "1");
    EXPECT_EQ(b.moneyText->text(), "100");
    EXPECT_EQ(b.NameOfUpgradeText->text(), "Power");
    EXPECT_FALSE(b.grayFilter->activeSelf());

    // Goes through onClick as a tap would: 120 - 100 leaves 20. The next level costs 250, so the
    // button turns gray and stops taking input.
    b.button->Press();
    EXPECT_EQ(Money(), 20);
    EXPECT_EQ(engine.settings().GetInt("Money"), 20);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("Power"), 1.5f);  // the value of the level bought
    EXPECT_EQ(engine.settings().GetInt("Power_Level"), 1);
    EXPECT_EQ(b.LevelText->text(), "2");
    EXPECT_EQ(b.moneyText->text(), "250");
    EXPECT_TRUE(b.grayFilter->activeSelf());
    EXPECT_FALSE(b.button->interactable());
    EXPECT_EQ(upgrades, 1);
    // The other button sees the smaller purse too.
    EXPECT_TRUE(Speed().grayFilter->activeSelf());
    // Speed was affordable at 120, but its price of 30 is more than the 20 left. A purchase
    // therefore has to refresh the other buttons too.
    EXPECT_FALSE(Speed().button->interactable());

    // Called directly and not by a press, so it is the method's own check of the purse that
    // refuses, not the disabled button.
    b.HandleLevelUp();  // can't pay: nothing happens
    EXPECT_EQ(Money(), 20);
    EXPECT_EQ(upgrades, 1);

    Corvane::Core::CORE::Data->SetMoney(250);  // exactly the price is enough
    b.HandleLevelUp();
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(b.Level(), 2);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("Power"), 2.0f);
    // Two levels bought out of two: the price area gives way to the maximum area, and the button
    // stays gray whatever is in the purse.
    EXPECT_TRUE(b.HaveIMaxedOut());
    EXPECT_FALSE(b.priceArea->activeSelf());
    EXPECT_TRUE(b.maxArea->activeSelf());
    EXPECT_TRUE(b.grayFilter->activeSelf());
    EXPECT_FALSE(b.button->interactable());

    // More money than any price here, so only the maximum can be what holds the level at 2.
    Corvane::Core::CORE::Data->SetMoney(1000);
    b.HandleLevelUp();
    b.AfterAd(1);  // no level past the maximum, paid or free
    EXPECT_EQ(b.Level(), 2);
    EXPECT_EQ(Money(), 1000);
}

// A purchase changes the purse, the bought value and its level: killed between two commits, the
// money would be gone without the upgrade. Each way of getting a level is one commit.
TEST_F(Shop, EachLevelGotIsOneCommit) {
    // `get` is one way of gaining a level; the checks after it are the same for both, so a new way
    // needs just another row.
    struct Case {
        const char* name;
        std::function<void(Shop&)> get;
    };
    const std::vector<Case> cases = {
        {"bought", [](Shop& shop) { shop.Power().button->Press(); }},
        {"for an advert", [](Shop& shop) { shop.Power().AfterAd(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would start from the level bought in the first. It has to
        // come before Open, which stores the money.
        engine.settings().DeleteAll();
        Open(120);
        // The commit counter belongs to the in-memory store. The cast to a reference throws if the
        // engine holds another kind of store, so the test cannot go on with a wrong one.
        auto& store = dynamic_cast<platform::MemorySettingsStore&>(engine.settings());
        // Taken after Open, whose own writes must not count towards the purchase.
        const int before = store.commits();
        c.get(*this);
        EXPECT_EQ(Power().Level(), 1);
        EXPECT_FLOAT_EQ(engine.settings().GetFloat("Power"), 1.5f);
        EXPECT_EQ(store.commits() - before, 1);
    }
}

// A remote price of -2147483648 once wrapped the purse round to about minus two billion.
TEST_F(Shop, AHostileRemotePriceNeverReachesThePurse) {
    engine.remoteConfig().Set("PowerPrices", "-2147483648*5");
    engine.remoteConfig().Set("PowerValues", "1e38*1e38");
    Open(917);
    Power().button->Press();
    // Both remote lists are out of range, so the authored level applies: 917 - 100 = 817, and the
    // value bought is 1.5.
    EXPECT_EQ(Money(), 817);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("Power"), 1.5f);
}

TEST_F(Shop, AnAdvertWatchedToTheEndGivesALevelForFree) {
    Open(10);
    // 0 means the advert was not watched to the end: no level is given.
    Speed().AfterAd(0);
    EXPECT_EQ(Speed().Level(), 0);
    Speed().AfterAd(1);
    EXPECT_EQ(Speed().Level(), 1);
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("Speed"), 1.1f);
    // The price of 30 is neither asked for nor taken, so a purse of 10 is enough and stays as it
    // is.
    EXPECT_EQ(Money(), 10);
    // OnUpgrade is raised for a purchase, not for a level from an advert; a listener on it will
    // not hear of this one.
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(Speed().moneyText->text(), "60");
}

TEST_F(Shop, StoredLevelsAreClampedToTheValuesThereAre) {
    // Levels outside 0 to 2 are pulled to the nearer end: 9 opens at the maximum, shown as 3, and
    // -3 opens at 0.
    engine.settings().SetInt("Speed_Level", 9);
    engine.settings().SetInt("Power_Level", -3);
    Open(500);
    EXPECT_EQ(Speed().Level(), 2);
    EXPECT_EQ(Speed().LevelText->text(), "3");
    EXPECT_TRUE(Speed().maxArea->activeSelf());
    EXPECT_EQ(Power().Level(), 0);
}

// A list is taken when each piece between the '*' signs is a number of the right kind and there
// are at least as many as authored levels. One bad piece drops the good ones with it, so remote
// and authored prices are never mixed in one list.
TEST(UpgradeLists, ARemoteListIsUsedWholeOrNotAtAll) {
    const UpgradeData data = *Upgrade("Range", {{100, 1.5f}, {250, 2.0f}, {400, 2.5f}});
    struct Case {
        const char* text;
        std::vector<int32_t> prices;
    };
    const std::vector<int32_t> defaults{100, 250, 400};
    const Case cases[] = {
        {"10*20*30", {10, 20, 30}},
        {"10*20*30*40", {10, 20, 30, 40}},  // longer is fine: the maximum is the authored one
        {"10*20*", defaults},               // an empty piece at the end
        {"10**30", defaults},               // or in the middle
        {"10*x*30", defaults},
        {"10*2.5*30", defaults},  // prices are whole numbers
        {"10*20", defaults},      // too short for the authored levels
        {"", defaults},
    };
    for (const Case& c : cases) {
        platform::RemoteConfig remote;
        remote.Set("RangePrices", c.text);
        EXPECT_EQ(data.PricesPerLevel(&remote), c.prices) << c.text;
    }
    // No remote config at all and one without the key both lead to the authored levels.
    EXPECT_EQ(data.PricesPerLevel(nullptr), defaults);
    platform::RemoteConfig none;
    EXPECT_EQ(data.ValuesPerLevel(&none), (std::vector<float>{1.5f, 2.0f, 2.5f}));
}

// A remote entry out of range takes the whole list back to the authored levels, with one warning
// naming the key and the entry, however often the list is read.
TEST(UpgradeLists, AnEntryOutOfRangeFallsBackToTheAuthoredLevels) {
    const UpgradeData data = *Upgrade("Range", {{100, 1.5f}, {250, 2.0f}, {400, 2.5f}});
    const std::vector<int32_t> prices{100, 250, 400};
    const std::vector<float> values{1.5f, 2.0f, 2.5f};
    // `fault` is the part of the warning that names the entry, counted from 0, and the range it
    // missed.
    struct Case {
        const char* key;
        const char* text;
        const char* fault;  // empty: the list is taken
    };
    // The ends of the ranges are allowed: 0 and 1000000000 for prices, 0 and 10000 for values. The
    // message prints few digits, so 1000000001 appears as 1e+09 and looks equal to the limit it
    // exceeds.
    const Case cases[] = {
        {"RangePrices", "-2147483648*20*30", "entry 0 (-2.14748e+09) is out of range 0..1e+09"},
        {"RangePrices", "10*20*1000000001", "entry 2 (1e+09) is out of range 0..1e+09"},
        {"RangePrices", "0*20*1000000000", ""},
        {"RangeValues", "1e38*2*3", "entry 0 (1e+38) is out of range 0..10000"},
        {"RangeValues", "1.5*-0.5*3", "entry 1 (-0.5) is out of range 0..10000"},
        {"RangeValues", "1.5*2*10000.5", "entry 2 (10000.5) is out of range 0..10000"},
        {"RangeValues", "0*2*10000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RemoteConfig remote;
        remote.Set(c.key, c.text);
        platform::LogCapture log;
        // Compares the text through string_view; comparing two char pointers would compare
        // addresses.
        const bool pricesKey = std::string_view(c.key) == "RangePrices";
        // Read three times, yet one warning is expected. The same `data` serves all cases and each
        // bad list still gets its own warning, so the limit cannot be a single flag for the whole
        // object.
        for (int read = 0; read < 3; ++read) {
            // The result equals the authored list exactly when a fault is expected; the lists that
            // are taken differ from it, so the two outcomes cannot be confused.
            if (pricesKey)
                EXPECT_EQ(data.PricesPerLevel(&remote) == prices, *c.fault != '\0');
            else
                EXPECT_EQ(data.ValuesPerLevel(&remote) == values, *c.fault != '\0');
        }
        if (*c.fault == '\0') {
            EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 0);
            continue;
        }
        // An assertion rather than an expectation, because the messages below read the first log
        // line, which must exist.
        ASSERT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.key)) << log.lines()[0];
        EXPECT_TRUE(log.Contains(c.fault)) << log.lines()[0];
    }
}

// A locale whose numbers are written "1,5".
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(UpgradeLists, ValuesReadADotAsTheDecimalPointUnderAnyLocale) {
    // The new locale takes ownership of the facet and deletes it, so there is no delete here. The
    // old global locale is kept to be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const UpgradeData data = *Upgrade("Income", {{10, 1.0f}, {20, 1.0f}});
    platform::RemoteConfig remote;
    remote.Set("IncomeValues", "1.25*2.5");
    const std::vector<float> values = data.ValuesPerLevel(&remote);
    remote.Set("IncomeValues", "1,25*2,5");
    const std::vector<float> commas = data.ValuesPerLevel(&remote);
    // Put back before any check, so neither a failure message nor a later test runs under the
    // comma locale.
    std::locale::global(previous);
    EXPECT_EQ(values, (std::vector<float>{1.25f, 2.5f}));
    // A parser that followed the locale would read 1.25 and 2.5, and one that stopped at the comma
    // would read 1 and 2. The authored 1 and 1 differ from both, so the fallback is plain to see.
    EXPECT_EQ(commas, (std::vector<float>{1.0f, 1.0f}));  // not numbers here: the defaults
}

TEST(UpgradeLists, ThePackagedUpgradesAreTheFourTheRunnerReads) {
    // Reads the real asset folder named by the build, so this test checks the shipped data as well
    // as the loader.
    platform::Resources resources(RUNSHOT_ASSETS);
    for (const char* name : {"Height", "Range", "Income", "FireRate"}) {
        std::string error;
        const std::optional<UpgradeData> data =
            UpgradeData::Load(resources, std::string("Upgrade") + name, error);
        // Stops the test on a failed load, since the lines below dereference the optional; the
        // error text says why.
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->UpgradeName, name);
        EXPECT_EQ(data->pricesRemoteKey, std::string(name) + "Prices");
        EXPECT_EQ(data->valuesRemoteKey, std::string(name) + "Values");
        // Also an assertion: front() below needs a list that is not empty.
        ASSERT_GE(data->defaultUpgradeData.size(), 10u) << name;
        // Dearer and better level by level, the first within a first level's earnings.
        EXPECT_LE(data->defaultUpgradeData.front().Price, 50) << name;
        // Starts at 1 to compare each level with the one before it. Equal neighbours fail too:
        // both price and value must rise strictly.
        for (size_t i = 1; i < data->defaultUpgradeData.size(); ++i) {
            EXPECT_GT(data->defaultUpgradeData[i].Price, data->defaultUpgradeData[i - 1].Price) << name;
            EXPECT_GT(data->defaultUpgradeData[i].Value, data->defaultUpgradeData[i - 1].Value) << name;
        }
    }
}

TEST(UpgradeLists, AFaultyRecordIsNamed) {
    std::string error;
    // An empty level list is refused at load, so a button has at least one level to price. The
    // message starts with the source name passed in, followed by the field.
    EXPECT_FALSE(UpgradeData::FromText(R"({"UpgradeName": "Range", "defaultUpgradeData": []})",
                                       "UpgradeRange.json", error));
    EXPECT_EQ(error, "UpgradeRange.json: defaultUpgradeData: expected at least one level");
    EXPECT_FALSE(UpgradeData::FromText(
        R"({"UpgradeName": "Range", "defaultUpgradeData": [{"Price": "ten"}]})", "UpgradeRange.json", error));
    // Checks for the field's name alone and leaves the wording free. The message of the first
    // fault does not contain "Price", so a text left over from it would not pass.
    EXPECT_NE(error.find("Price"), std::string::npos) << error;
}

}  // namespace
