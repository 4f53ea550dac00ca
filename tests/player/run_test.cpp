// The run itself: forward motion, steering within the bounds, the weapon evolving with the
// height, and money pick-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/gun_controller.h"
#include "core/ui_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/io/settings_store.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/move.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using PlayerRun = RunFixture;
using Corvane::Tools::SP_Guns::GunController;

// Plays short stretches of the run in a headless scene and checks what the player's state does
// with time, input and contacts. A test usually loads the scene, places a few objects ahead on the
// track, changes to Move and advances frames until the player has passed them. Contacts then reach
// the current state, which changes the purse, the guns or the camera. The engine and its input
// outlive a Load, while the player and the level objects are built anew.
TEST_F(PlayerRun, MoveRunsForwardAtTheBaseSpeedAndIdleStands) {
    Load();
    const float z0 = z();
    Frames(30);
    EXPECT_FLOAT_EQ(z(), z0);  // Idle
    player().ChangeState("Move");
    Frames(60);
    // Sixty frames make one second, so the distance equals the speed. The tolerance is a little
    // more than one frame's travel, 8 / 60 = 0.13.
    EXPECT_NEAR(z() - z0, player().baseSpeed, 0.2f);
    EXPECT_EQ(player().StateName(), "Move");
}

// Guns beyond the first: plain controllers appended to the list, as pick-ups are.
void AddGuns(RunFixture& f, int count) {
    for (int i = 0; i < count; ++i) {
        platform::GameObject& g = f.scene().CreateGameObject("ExtraGun", &f.player().transform());
        // Goes straight into the list, past the pick-up handling, so it changes the gun count
        // without landing, hit boxes or new clamps.
        f.player().gunController.emplace_back(g.AddComponent<GunController>());
    }
}

TEST_F(PlayerRun, SteeringByDragStopsAtTheBoundsForTheNumberOfGuns) {
    struct Case {
        int guns;
        float min, max;
    };
    // The bounds are not symmetric for two to four guns, so left and right need their own expected
    // values.
    const Case cases[] = {
        {1, -2.8f, 2.8f}, {2, -2.3f, 2.7f}, {3, -2.35f, 2.3f}, {4, -1.8f, 2.27f}, {5, -1.8f, 1.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guns);
        Load();
        // The fixture's runner already has one gun, hence one fewer here. They are added before
        // Move starts.
        AddGuns(*this, c.guns - 1);
        player().ChangeState("Move");
        platform::Input& input = engine.input();
        // A long, fast drag to the right, then all the way to the left.
        glm::vec2 p{540, 600};
        // The press gets a frame of its own, so that the moves after it count as a drag from this
        // point.
        input.PointerButton(0, true, p);
        Frames(1);
        for (int i = 0; i < 20; ++i) {
            p.x += 400;
            input.PointerMove(p);
            Frames(1);
            // Checked after each step, as the position must not overshoot even for a single frame.
            // The exact check after the loop shows that the bound was really reached.
            EXPECT_LE(x(), c.max + 1e-5f);
        }
        EXPECT_FLOAT_EQ(x(), c.max);
        // Twice as many steps as to the right, because the finger first has to come back from the
        // far right before it can go beyond its starting point.
        for (int i = 0; i < 40; ++i) {
            p.x -= 400;
            input.PointerMove(p);
            Frames(1);
            EXPECT_GE(x(), c.min - 1e-5f);
        }
        EXPECT_FLOAT_EQ(x(), c.min);
        // The engine's input is kept between cases, so a finger left down would still be pressed
        // in the next scene.
        input.PointerButton(0, false, p);
        Frames(1);
    }
}

TEST_F(PlayerRun, RestingFingerLeavesThePositionAndKeysSteerWithinTheSameBounds) {
    Load();
    player().ChangeState("Move");
    platform::Input& input = engine.input();
    input.PointerButton(0, true, {300, 700});
    Frames(10);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    input.PointerButton(0, false, {300, 700});
    Frames(1);

    input.Key(platform::KeyCode::RightArrow, true);
    // Two seconds are enough from the centre to 2.8. The way back to -2.8 is twice as long and
    // gets four.
    Frames(120);
    EXPECT_FLOAT_EQ(x(), 2.8f);
    input.Key(platform::KeyCode::RightArrow, false);
    input.Key(platform::KeyCode::A, true);
    Frames(240);
    EXPECT_FLOAT_EQ(x(), -2.8f);
    input.Key(platform::KeyCode::A, false);
    Frames(1);
}

TEST_F(PlayerRun, WeaponEvolvesOneTierPerFrameUpToTheLast) {
    Load();
    player().ChangeState("Move");
    // Thresholds 18 25 38 47 58 65 ...: a height of 60 is tier 5.
    player().height = 60.0f;
    for (int want = 1; want <= 5; ++want) {
        Frames(1);
        EXPECT_EQ(data().numberOfHeight, want);
        EXPECT_EQ(data().currentWeaponImage->sprite, data().weaponIconList[static_cast<size_t>(want)]);
        EXPECT_EQ(data().targetWeaponImage->sprite, data().weaponIconList[static_cast<size_t>(want + 1)]);
    }
    Frames(5);
    EXPECT_EQ(data().numberOfHeight, 5);
    EXPECT_EQ(player().Gun(0)->ActiveWeaponIndex(), 5);
    EXPECT_FLOAT_EQ(player().climbedStairAmaount, 2.0f);  // past the threshold just passed (58)

    // Never beyond the last threshold's index.
    const int last = static_cast<int>(data().weaponChangeOnHeightThreshold.size()) - 1;
    player().height = 10000.0f;
    Frames(30);
    EXPECT_EQ(data().numberOfHeight, last);
    // The last tier's progress also restarts at the threshold just passed into it.
    const float intoLast = data().weaponChangeOnHeightThreshold[static_cast<size_t>(last - 1)];
    EXPECT_FLOAT_EQ(player().climbedStairAmaount, 10000.0f - intoLast);
}

// Crossing a threshold is a moment: a banner names the new weapon for a while, and the
// evolution's feedback plays its chime.
TEST_F(PlayerRun, ANewWeaponIsNamedOnABannerForAMoment) {
    Load();
    Corvane::Core::UIManager& ui = *Corvane::Core::CORE::UI;
    ASSERT_TRUE(ui.weaponBanner);
    EXPECT_FALSE(ui.weaponBanner->activeSelf());
    player().ChangeState("Move");
    player().height = 30.0f;  // past 18 and 25: the Deagle, then the wing pistol
    Frames(2);
    EXPECT_TRUE(ui.weaponBanner->activeSelf());
    EXPECT_EQ(ui.weaponBannerText->text(), "WINGPISTOL");
    const auto& played = engine.audio().played();
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "Upgrade"; }),
              2);
    Frames(120);
    EXPECT_FALSE(ui.weaponBanner->activeSelf());
}

TEST_F(PlayerRun, MoneyAtTheIntegerLimitStaysThereWhenACoinIsCollected) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Only 3 below the limit, so adding any ordinary payment would overflow an int. The huge
    // income also makes the payment itself too large to convert to one.
    engine.settings().SetInt(SettingKeys::Money.key, kMax - 3);
    // A stored income no purse could hold.
    engine.settings().SetFloat(SettingKeys::Income.key, 1e30f);
    Load();
    Place(Templates::Money, {0, 0, 3});
    player().ChangeState("Move");
    Frames(70);
    EXPECT_EQ(data().Money(), kMax);
    // The stored purse must stop at the limit too, or the next start would load a different
    // amount.
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key, 0), kMax);
}

TEST_F(PlayerRun, MoneyPaysIncomeTimesTheElevationAmountAndTextsAlternateSides) {
    engine.settings().SetFloat(SettingKeys::Income.key, 2.0f);
    Load();
    const int purse = data().Money();
    Place(Templates::Money, {0, 0, 3});
    Place(Templates::Money, {0, 0, 6});
    player().ChangeState("Move");
    Frames(70);  // 8 units a second: both collected

    // k = 2 at elevation 0: each pick-up pays income × (2 … 4) + 1.
    const float earned = player().earnedTotalMoneyCount;
    EXPECT_GE(earned, 2 * (2.0f * 2 + 1));
    EXPECT_LE(earned, 2 * (2.0f * 4 + 1));
    EXPECT_EQ(data().Money(), purse + static_cast<int>(earned));
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key, 0), data().Money());  // saved at once

    std::vector<platform::GameObject*> texts;
    for (platform::Transform* c : Corvane::Core::CORE::UI->panelGame->transform().children())
        if (c->gameObject().name() == Templates::MoneyText) texts.push_back(&c->gameObject());
    ASSERT_EQ(texts.size(), 2u);
    const auto* first = texts[0]->GetComponent<platform::Text>();
    EXPECT_EQ(first->text().front(), '+');
    EXPECT_EQ(first->text().back(), '$');
    // Right of the player (+200), then left (-50).
    const float dx = texts[0]->GetComponent<platform::RectTransform>()->anchoredPosition.x -
                     texts[1]->GetComponent<platform::RectTransform>()->anchoredPosition.x;
    EXPECT_NEAR(dx, 250.0f, 2.0f);
    // They rise from where the coin was, never over the height label on the track behind the
    // runner (which is lower on the screen).
    const float label =
        platform::Camera::main(scene())->WorldToScreenPoint(player().feetCanvasMoveElement->position()).y;
    for (platform::GameObject* text : texts)
        EXPECT_GT(text->GetComponent<platform::RectTransform>()->screenRect().y, label);
    Frames(130);  // gone after 2.1 s
    for (platform::Transform* c : Corvane::Core::CORE::UI->panelGame->transform().children())
        EXPECT_NE(c->gameObject().name(), Templates::MoneyText);
}

TEST_F(PlayerRun, TheLevelProgressBarFillsTowardsTheFinishAndNeverGoesBack) {
    Load();
    Place(Templates::Finish, {0, 0, 40});
    const platform::Image* bar = scene().Find("LevelProgressFill")->GetComponent<platform::Image>();
    EXPECT_EQ(bar->fillAmount, 0.0f);
    player().ChangeState("Move");
    Frames(150);
    EXPECT_GT(z(), 10.0f);
    EXPECT_NEAR(bar->fillAmount, z() / 40.0f, 0.02f);
    // Pushed back (a climb's level shift moves the finish on too): the bar holds.
    const float reached = bar->fillAmount;
    player().transform().SetPosition({0.0f, 0.0f, 2.0f});
    Frames(2);
    EXPECT_EQ(bar->fillAmount, reached);
}

TEST_F(PlayerRun, BigLabelsGiveWayAsTheRunnerNearsThem) {
    Load();
    // Ahead of the runner and close, far ahead, and close but on the far side of the track.
    struct Case {
        glm::vec3 at;
        bool faded;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 2.5f}, true}, {{0.0f, 0.0f, 30.0f}, false}, {{3.3f, 0.0f, 2.5f}, false}};
    std::vector<platform::TextMesh*> labels;
    for (const Case& c : cases)
        labels.push_back(Place(Templates::Enemy, c.at).GetComponentInChildren<platform::TextMesh>());
    Frames(2);
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(labels[i], nullptr);
        if (cases[i].faded) {
            EXPECT_LT(labels[i]->color.a, 0.3f);
            EXPECT_LT(labels[i]->outlineColor.a, 0.3f);
        } else {
            EXPECT_EQ(labels[i]->color.a, 1.0f);
        }
    }
}

TEST_F(PlayerRun, NoContactIsHandledWhileTriggersAreOff) {
    Load();
    const int purse = data().Money();
    platform::GameObject& money = Place(Templates::Money, {0, 0, 3});
    player().ChangeState("Move");
    player().isCanColliderTrigger = false;
    // At 8 units a second 40 frames cover about 5.3 units, so the player runs right through the
    // coin at 3 and the contact does take place.
    Frames(40);
    EXPECT_TRUE(money.activeSelf());
    EXPECT_EQ(data().Money(), purse);
}

TEST_F(PlayerRun, FinishAreaHandsTheViewToItsCamera) {
    Load();
    platform::GameObject& finish = scene().CreateGameObject("Finish", &scene().Find("Level")->transform());
    finish.SetTag(Corvane::Core::Tags::Finish);
    finish.transform().SetPosition({0, 0, 4});
    // The camera hangs below the finish object and starts switched off. The contact is only with
    // the finish box, so the player has to find the camera from there.
    platform::GameObject& view = scene().CreateGameObject("FinishCamera", &finish.transform());
    auto& vcam = view.AddComponent<platform::VirtualCamera>();
    view.SetActive(false);
    auto& box = finish.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({6.6f, 3.0f, 1.0f});
    player().ChangeState("Move");
    Frames(40);
    EXPECT_TRUE(view.activeSelf());
    EXPECT_EQ(player().finishCamera.get(), &view);
    EXPECT_EQ(vcam.follow.get(), &player().transform());
    // Reaching the area changes the view but does not end the run.
    EXPECT_EQ(player().StateName(), "Move");
}

TEST_F(PlayerRun, DroppedGunJoinsTheGunsOnceAndWidensNothingTwice) {
    Load();
    platform::GameObject& g = Place(Templates::GunController, {0.0f, 0.0f, 4.0f});
    // The body and the trigger box make the gun touchable on the track. Both must be gone once it
    // is carried, as checked below.
    g.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    auto& box = g.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.6f, 1.2f, 0.6f});
    auto& gun = *g.GetComponent<GunController>();
    player().ChangeState("Move");
    // Stops in the frame of the pick-up, so the next checks see the gun before it has moved to its
    // place. The limit of 90 frames keeps a missed contact from looping for ever.
    for (int i = 0; i < 90 && player().GunCount() == 1; ++i)
        Frames(1);
    ASSERT_EQ(player().GunCount(), 2);
    EXPECT_EQ(player().Gun(1), &gun);
    EXPECT_EQ(g.transform().parent(), &player().transform());
    EXPECT_EQ(g.GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_EQ(g.GetComponent<platform::BoxCollider>(), nullptr);
    // The clamps change in the same step as the gun count, to the pair for two guns.
    EXPECT_FLOAT_EQ(mover().minSwipeClamp, -2.3f);
    EXPECT_FLOAT_EQ(mover().maxSwipeClamp, 2.7f);
    EXPECT_FALSE(g.transform().GetChild(0)->gameObject().activeSelf());
    g.transform().SetLocalScale(glm::vec3(1.5f));  // as a weapon block shows it
    Frames(30);
    // In the runner's hands, beside its own gun and at its size.
    const platform::Transform& hand = player().Gun(0)->transform();
    const glm::vec3 landing(-0.5f, hand.localPosition().y, hand.localPosition().z);
    // Makes sure the target is well above the ground, so a gun left at height 0 can't pass the
    // distance check.
    EXPECT_GT(landing.y, 0.5f);
    EXPECT_NEAR(glm::distance(g.transform().localPosition(), landing), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(g.transform().localScale(), hand.localScale()), 0.0f, 1e-4f);
    EXPECT_TRUE(gun.IsShooting());
    // With a "Player" hit box of its own two levels below it, as the first gun has.
    const auto hitBoxes = [&g] {
        int n = 0;
        for (auto* c : g.GetComponentsInChildren<platform::BoxCollider>())
            if (c->gameObject().CompareTag(Corvane::Core::Tags::Player) &&
                c->transform().parent()->parent() == &g.transform() && c->isTrigger())
                ++n;
        return n;
    };
    EXPECT_EQ(hitBoxes(), 1);

    // Touched again while already carried: not added twice, but it lands and shoots again.
    gun.ShootDisable();
    auto& again = g.AddComponent<platform::BoxCollider>();
    // Calls the handler directly, as the gun's own boxes were removed and it now moves with the
    // runner.
    player().currentState->OnTriggerEnter(again);
    EXPECT_EQ(player().GunCount(), 2);
    Frames(30);
    EXPECT_TRUE(gun.IsShooting());
    EXPECT_NEAR(glm::distance(g.transform().localPosition(), landing), 0.0f, 1e-4f);
    // Landing a second time must not add another hit box, or one contact could be reported twice.
    EXPECT_EQ(hitBoxes(), 1);
}

}  // namespace
}  // namespace runtest
