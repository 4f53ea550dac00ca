// The bonus wheel: multipliers read from sector names, the bonus it offers, claim and decline.
#include <gtest/gtest.h>

#include <optional>

#include "core/core.h"
#include "core/game_data.h"
#include "economy/handle.h"
#include "economy/spin_wheel.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/text.h"

namespace {

using Corvane::Tools::SpinWheel::Handle;
using Corvane::Tools::SpinWheel::SpinWheel;

// Checks how the bonus wheel turns a sector's name into a multiplier and the level's earnings into
// a bonus. The name parser is tested alone; the other tests call Open, which loads a small scene
// and then raises the purse, so that the earnings are known. The handle holds the current
// multiplier, the wheel multiplies the earnings by it, and claiming or declining writes the purse
// to the settings and reloads the scene. Most tests set the multiplier by hand, while the last
// lets turning colliders set it.
TEST(SpinWheelHandle, ReadsTheFirstNumberOfASectorsName) {
    // A sign or a leading dot belongs to the number, and a second dot ends it, so "1.5.2" gives
    // 1.5. Without a digit there is no value at all, which is different from 0.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"2x", 2.0f},         {"2.5x", 2.5f},          {"x3", 3.0f},
        {"+4x", 4.0f},        {"-1.5x", -1.5f},        {".5x", 0.5f},
        {"1.5.2", 1.5f},      {"Sector 7 (3x)", 7.0f}, {"Sector", std::nullopt},
        {"x.", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Handle::MultiplierIn(name), expected) << name;
}

struct Wheel : ::testing::Test {
    platform::Engine engine;
    // These point into the loaded scene and are replaced at each load, so a pointer copied before
    // a reload must not be used after it.
    SpinWheel* wheel = nullptr;
    Handle* handle = nullptr;
    platform::Text* info = nullptr;
    platform::Text* prize = nullptr;
    // Counts runs of the scene factory, which is how a test sees that a reload took place.
    int loads = 0;

    // The end screen's wheel, `earned` money into a level that started with 100.
    void Open(int earned) {
        engine.settings().SetInt("Money", 100);
        engine.scenes().Register(1, "Wheel", [this](platform::Scene& s) {
            ++loads;
            s.CreateGameObject("GameData").AddComponent<Corvane::Core::GameData>();
            platform::GameObject& go = s.CreateGameObject("BonusWheel");
            wheel = &go.AddComponent<SpinWheel>();
            handle = &s.CreateGameObject("Handle").AddComponent<Handle>();
            info = &s.CreateGameObject("Info").AddComponent<platform::Text>();
            prize = &s.CreateGameObject("Prize").AddComponent<platform::Text>();
            wheel->handle = handle;
            wheel->infoText = info;
            wheel->moneyText = prize;
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0 / 60);
        // The order matters: the level's start is taken while the purse is 100, and the purse is
        // raised afterwards, so the difference is `earned`.
        Corvane::Core::CORE::Data->SetInitials();
        Corvane::Core::CORE::Data->SetMoney(100 + earned);
        // A second frame, so that the wheel's texts show the raised purse.
        engine.RunHeadless(1.0f / 60, 1.0 / 60);
    }
    int Stored() { return engine.settings().GetInt("Money"); }
};

TEST_F(Wheel, BeforeAnySectorTheMultiplierIsOne) {
    Open(40);
    EXPECT_EQ(info->text(), "Claim 1x");
    EXPECT_EQ(prize->text(), "+40");
}

TEST_F(Wheel, TheBonusIsTruncatedAndNeverNegative) {
    struct Case {
        int earned;
        float multiplier;
        int bonus;
    };
    // 5 x 1.5 is 7.5 and is cut to 7; 30 x -2 is -60 and becomes 0, so a negative sector can't
    // take money away.
    for (const Case c : {Case{5, 1.5f, 7}, Case{40, 3.0f, 120}, Case{0, 5.0f, 0}, Case{30, -2.0f, 0}}) {
        Open(c.earned);
        // Set directly: this scene has no sectors that could overwrite it.
        handle->multiplier = c.multiplier;
        engine.RunHeadless(1.0f / 60, 1.0 / 60);
        EXPECT_EQ(wheel->Bonus(), c.bonus) << c.earned << " x " << c.multiplier;
        EXPECT_EQ(prize->text(), "+" + std::to_string(c.bonus));
        wheel->ButtonHandler();
        // For the first case 100 + 5 + 7 = 112: the bonus comes on top of the earnings already in
        // the purse.
        EXPECT_EQ(Stored(), 100 + c.earned + c.bonus);
        EXPECT_EQ(wheel->claimed(), true);
    }
}

TEST_F(Wheel, ClaimStopsTheWheelAndDeclineKeepsThePurseBothReload) {
    Open(20);
    handle->multiplier = 2.0f;
    wheel->ButtonHandler();
    wheel->RefuseOffer();  // too late: the offer was taken
    EXPECT_FALSE(wheel->enabled());
    // 120 in the purse plus 20 x 2. Had the late refusal counted, 120 would be stored.
    EXPECT_EQ(Stored(), 160);
    EXPECT_EQ(Corvane::Core::CORE::Data->Money(), 120);  // the stored purse is read at the reload
    const int before = loads;
    engine.RunHeadless(1.0f / 60, 1.0 / 60);
    // The reload comes with the next frame, not inside the call, and just once although both
    // buttons were used.
    EXPECT_EQ(loads, before + 1);

    // Opening again puts the stored purse back to 100 and gives a new wheel with no choice made.
    Open(20);
    handle->multiplier = 3.0f;
    wheel->RefuseOffer();
    EXPECT_EQ(wheel->claimed(), false);
    // 100 + 20 without the bonus; a claim at 3x would have stored 180.
    EXPECT_EQ(Stored(), 120);
}

TEST_F(Wheel, TheWheelTurnsHalfATurnASecondAndThePointerReadsEachSectorAsItComes) {
    Open(10);
    // Four sectors a quarter turn apart around a hub at the origin; the pointer above the hub.
    platform::Scene& s = engine.scene();
    platform::GameObject& disc = s.CreateGameObject("Disc");
    disc.AddComponent<platform::RectTransform>();
    const char* names[] = {"2x", "3x", "1.5x", "5x"};
    for (int i = 0; i < 4; ++i) {
        platform::GameObject& sector = s.CreateGameObject(names[i], &disc.transform());
        // Positive angles go counter-clockwise, so "2x" is at the top, "3x" left, "1.5x" at the
        // bottom and "5x" right.
        sector.transform().SetLocalEulerAngles({0, 0, 90.0f * static_cast<float>(i)});
        auto& box = sector.AddComponent<platform::BoxCollider2D>();
        box.SetSize({0.6f, 0.2f});
        // The box sits one unit from the sector's pivot at the hub, so rotating the sector carries
        // it round a circle that passes through the pointer.
        box.SetOffset({0, 1.0f});
        box.SetIsTrigger(true);
    }
    handle->transform().SetPosition({0, 1.0f, 0});
    handle->gameObject().AddComponent<platform::CircleCollider2D>().SetRadius(0.05f);
    handle->gameObject().AddComponent<platform::Rigidbody2D>();
    // Assigned last, so the disc starts turning from angle zero with sectors and pointer in place.
    wheel->wheel = disc.GetComponent<platform::RectTransform>();
    // Half a turn a second is 180 degrees, so 0.1 s turns the disc by 18 degrees, well short of
    // the next sector.
    engine.RunHeadless(1.0f / 60, 0.1);
    EXPECT_FLOAT_EQ(handle->multiplier, 2.0f);
    // Counter-clockwise: the sector a quarter turn back comes next, half a second later.
    engine.RunHeadless(1.0f / 60, 0.5);
    // After 0.6 s the disc has turned 108 degrees, which brings "5x" from 270 to 378, 18 degrees
    // past the top.
    EXPECT_FLOAT_EQ(handle->multiplier, 5.0f);
    EXPECT_EQ(info->text(), "Claim 5x");
    EXPECT_EQ(prize->text(), "+50");
    engine.RunHeadless(1.0f / 60, 0.5);
    // After 1.1 s it has turned 198 degrees, and "1.5x" from 180 is at 378 in its turn.
    EXPECT_FLOAT_EQ(handle->multiplier, 1.5f);
}

}  // namespace
