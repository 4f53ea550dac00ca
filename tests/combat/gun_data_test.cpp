// Weapon records: the packaged fourteen, and the faults a bad file is reported with.
#include <gtest/gtest.h>

#include <set>

#include "combat/gun_data.h"
#include "combat_fixture.h"
#include "platform/io/resources.h"

namespace combat_test {
namespace {

// Loads weapon records from the packaged assets and from text, and checks both the values and the
// error messages. Loading gives either a record or an empty optional with the error text filled
// in, so each success check prints that text. The packaged set is checked as a whole: its masks,
// its single grenade and rocket launcher, and that no two weapons feel alike.
TEST(GunDataTest, TheFourteenPackagedRecordsLoadAndDiffer) {
    platform::Resources resources(kAssets);
    std::set<std::pair<float, float>> rateAndSpeed;
    int grenades = 0, rockets = 0;
    ASSERT_EQ(content::WeaponRecordNames().size(), 14u);
    for (const std::string& name : content::WeaponRecordNames()) {
        std::string error;
        std::optional<GunData> data = GunData::Load(resources, name, error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->GunPrefab, "GunModel_" + name);
        EXPECT_TRUE(data->whatToHit.Contains(Layers::Enemy) && data->whatToHit.Contains(Layers::Block) &&
                    data->whatToHit.Contains(Layers::StairGate) &&
                    data->whatToHit.Contains(Layers::BulletTarget))
            << name;
        EXPECT_FALSE(data->whatToHit.Contains(Layers::Dead)) << name;
        // A set keeps equal pairs once, so a size of 14 at the end proves that no two records
        // share both rate and speed.
        rateAndSpeed.insert({data->fireRate, data->speed});
        grenades += data->isGreande;
        rockets += data->isRocketLauncher;
    }
    EXPECT_EQ(rateAndSpeed.size(), 14u);
    EXPECT_EQ(grenades, 1);
    EXPECT_EQ(rockets, 1);
}

TEST(GunDataTest, RoundTripsThroughJson) {
    GunData data;
    data.GunPrefab = "GunModel_AK47";
    data.bulletPrefab = "Bullet_AK47";
    data.fireRate = 4.0f;
    data.whatToHit = LayerMask::Of({8, 9, 17});
    data.isGreande = true;
    const std::string text = platform::ToJson(data);
    // The mask is written as a list of layer numbers and not as one bit value, which keeps the
    // file readable and is the form the loader expects.
    EXPECT_NE(text.find("\"whatToHit\": [\n        8,\n        9,\n        17\n    ]"), std::string::npos)
        << text;
    std::string error;
    std::optional<GunData> back = GunData::FromText(text, "AK47.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->whatToHit, data.whatToHit);
    EXPECT_TRUE(back->isGreande);
    EXPECT_FLOAT_EQ(back->fireRate, 4.0f);
}

TEST(GunDataTest, BadRecordsNameTheFileAndTheFault) {
    // Both prefab names are given here so that each case using it has just one fault, and the
    // message cannot be about a missing name.
    const std::string ok = R"("GunPrefab": "M", "bulletPrefab": "B")";
    struct Case {
        std::string json;
        std::string expected;
    };
    // A wrong list entry is named by its position, so 40 is reported as whatToHit[1]. The plain
    // number 512 is the bit for layer 9, yet it is refused because only a list is accepted. A
    // fireRate of 0 is refused too, as the shot interval divides by it.
    const Case cases[] = {
        {"{" + ok + ", \"fireRate\": }", "line 1"},
        {"{" + ok + ", \"speed\": \"fast\"}", "speed"},
        {"{" + ok + ", \"fireRate\": 0}", "fireRate"},
        {"{" + ok + ", \"whatToHit\": [9, 40]}", "whatToHit[1]"},
        {"{" + ok + ", \"whatToHit\": 512}", "whatToHit"},
        {R"({"bulletPrefab": "B"})", "GunPrefab"},
        {"[]", "object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GunData::FromText(c.json, "Broken.json", error)) << c.json;
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    platform::Resources resources(kAssets);
    std::string error;
    // A missing file is reported the same way as a bad one: an empty result and an error that
    // names the record.
    EXPECT_FALSE(GunData::Load(resources, "NoSuchGun", error));
    EXPECT_NE(error.find("NoSuchGun"), std::string::npos) << error;
}

}  // namespace
}  // namespace combat_test
