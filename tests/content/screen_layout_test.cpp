// Every screen around the run, on phones and tablets held either way: each control whole on the
// screen and reached by a tap at its centre, no two controls of a screen over each other, and no
// control over a text or a HUD piece it would hide.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "core/core.h"
#include "core/names.h"
#include "core/pause_menu.h"
#include "fixtures/test_backends.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/io/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/system.h"
#include "platform/ui/text.h"
#include "player/player_controller_sm.h"

namespace SettingKeys = Corvane::Core::SettingKeys;
using platform::UiRect;

namespace {

// The parameter of the suite. A size written with two values keeps zero insets, so its safe area
// is the whole screen. With insets {0, 34, 0, 47}, 390x844 leaves a safe area 390 wide and 844 -
// 34 - 47 = 763 high, starting at y 34.
struct ScreenSize {
    int width, height;
    glm::vec4 insets{0.0f};  // what covers the edges (left, bottom, right, top): a notch, a home bar
};

// Gives corner and size rounded to whole units, so a miss of less than one unit may not show in a
// failure message.
std::string Describe(const UiRect& r) {
    return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
}

// True only if the rectangles share more than half a unit on both axes. If `a` ends at x 100, a
// `b` starting at 99.6 merely touches it (100.1 is not below 100), while one starting at 99
// overlaps (99.5 is).
bool Overlap(const UiRect& a, const UiRect& b) {
    constexpr float kTouch = 0.5f;  // edges that meet are not an overlap
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

// The walk up the parents starts at `go` itself, so an object counts as below itself.
bool IsBelow(const platform::GameObject& go, const platform::GameObject& ancestor) {
    for (const platform::Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// A snapshot of one piece of the screen. The rectangle is a copy that keeps the layout of the
// moment it was collected, while `object` is a plain pointer into the scene and owns nothing, so a
// piece must not outlive the engine.
struct Piece {
    std::string name;
    UiRect rect;
    const platform::GameObject* object;
};

// Each test runs once per screen size with an engine of its own, so settings and opened panels
// don't carry over from one case to the next. Tests open a screen, run frames so that the layout
// follows, collect pieces, and only then compare them.
struct ScreenLayout : ::testing::TestWithParam<ScreenSize> {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};

    void SetUp() override {
        // The order matters: content is registered and the settings written before the scene
        // loads, so whatever reads them on loading finds level 2 and the money. Size and insets
        // are applied to the loaded scene, and the frames after them let the layout settle before
        // a test reads a rectangle.
        content::RegisterGameContent(engine);
        // From the second level on, with money, so that the shop shows with cards to buy.
        engine.settings().SetInt(SettingKeys::LastLevel.key, 2);
        engine.settings().SetInt(SettingKeys::Money.key, 500);
        engine.scenes().LoadSceneNow(1);
        engine.SetScreenSize({GetParam().width, GetParam().height}, 1.0f);
        platform::UiSystem::Of(engine.scene()).SetSafeAreaInsets(GetParam().insets);
        Frames(2);
    }
    // Runs `n` steps of a sixtieth of a second: 30 frames are half a second of game time.
    void Frames(int n) { engine.RunHeadless(1.0f / 60, n / 60.0); }
    // The first object of that name, active or not.
    platform::GameObject& Find(const char* name) {
        // A breadth-first search: taking from the front and adding children at the back makes the
        // object nearest a root win when several share a name.
        std::vector<platform::Transform*> open;
        for (platform::GameObject* root : engine.scene().RootObjects())
            open.push_back(&root->transform());
        while (!open.empty()) {
            platform::Transform* t = open.front();
            open.erase(open.begin());
            if (t->gameObject().name() == name) return t->gameObject();
            for (platform::Transform* child : t->children())
                open.push_back(child);
        }
        // The function returns a reference and so has nothing to return for a missing name. The
        // throw ends the test there, after the failure has recorded which name it was.
        ADD_FAILURE() << name << " not found";
        throw std::runtime_error(name);
    }
    UiRect Screen() const { return {0, 0, float(GetParam().width), float(GetParam().height)}; }
    // Where controls may go: the screen less what covers its edges.
    UiRect SafeScreen() const {
        // The insets run left, bottom, right, top, and y counts from the bottom edge. For 844x390
        // with {47, 21, 47, 0} this gives x 47, y 21, width 750 and height 369.
        const glm::vec4 i = GetParam().insets;
        return {i.x, i.y, float(GetParam().width) - i.x - i.z, float(GetParam().height) - i.y - i.w};
    }

    // The active controls below `root`, and the texts and named pieces a control must not hide.
    std::vector<Piece> Controls(const platform::GameObject& root) {
        // Rectangles are read at the time of the call, so collect again after anything opens,
        // closes or moves.
        std::vector<Piece> out;
        for (platform::Selectable* s : root.GetComponentsInChildren<platform::Selectable>())
            if (auto* rect = s->GetComponent<platform::RectTransform>())
                out.push_back({s->gameObject().name(), rect->screenRect(), &s->gameObject()});
        return out;
    }
    std::vector<Piece> Texts(const platform::GameObject& root) {
        std::vector<Piece> out;
        // Empty texts are left out, since a control over them hides nothing. The name carries the
        // wording as well, to tell apart objects of the same name in a failure message.
        for (platform::Text* t : root.GetComponentsInChildren<platform::Text>())
            if (!t->text().empty())
                if (auto* rect = t->GetComponent<platform::RectTransform>())
                    out.push_back({t->gameObject().name() + " \"" + t->text() + "\"", rect->screenRect(),
                                   &t->gameObject()});
        return out;
    }

    // The checks every screen shares.
    void Check(const std::string& screen, const std::vector<Piece>& controls,
               const std::vector<Piece>& keepClear) {
        SCOPED_TRACE(fmt::format("{} at {}x{}", screen, GetParam().width, GetParam().height));
        // Without this, a screen whose controls all went missing would pass, as the loops below
        // would have nothing to test.
        ASSERT_FALSE(controls.empty());
        const UiRect s = SafeScreen();
        auto& ui = platform::UiSystem::Of(engine.scene());
        for (const Piece& c : controls) {
            EXPECT_TRUE(c.rect.x >= s.x - 0.5f && c.rect.y >= s.y - 0.5f &&
                        c.rect.x + c.rect.width <= s.x + s.width + 0.5f &&
                        c.rect.y + c.rect.height <= s.y + s.height + 0.5f)
                << c.name << " " << Describe(c.rect) << " leaves the screen's safe area " << Describe(s);
            // Being inside the safe area is not enough: something else lying on top could take the
            // press, so the target found must be this very object.
            platform::Selectable* hit = ui.PressTargetAt(c.rect.center());
            EXPECT_TRUE(hit && &hit->gameObject() == c.object)
                << "a tap at the centre of " << c.name << " reaches "
                << (hit ? hit->gameObject().name() : "nothing");
        }
        // Starting `j` after `i` tests each pair once and never a control against itself.
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(controls[i].rect, controls[j].rect))
                    << controls[i].name << " " << Describe(controls[i].rect) << " overlaps "
                    << controls[j].name << " " << Describe(controls[j].rect);
        for (const Piece& c : controls)
            for (const Piece& p : keepClear) {
                // A label lies within its button by design, so only texts and pieces outside the
                // control's own subtree count as covered.
                if (IsBelow(*p.object, *c.object)) continue;  // the control's own label
                EXPECT_FALSE(Overlap(c.rect, p.rect))
                    << c.name << " " << Describe(c.rect) << " covers " << p.name << " " << Describe(p.rect);
            }
    }
};

TEST_P(ScreenLayout, StartScreenWithTheShopAndTheSettingsOpen) {
    Find("SettingsButton").GetComponent<platform::Button>()->Press();
    Frames(30);  // the toggles slide out
    platform::GameObject& hud = Find("HUD");
    const std::vector<Piece> controls = Controls(hud);
    // `Check` judges only the controls it is handed, so one that vanished would go unnoticed
    // there. This list pins down those that must be present.
    for (const char* name : {"PlayButton", "SettingsButton", "SoundToggle", "VibrationToggle", "FPSToggle",
                             "UpgradeHeight", "UpgradeRange", "UpgradeIncome", "UpgradeFireRate"})
        EXPECT_TRUE(
            std::any_of(controls.begin(), controls.end(), [&](const Piece& p) { return p.name == name; }))
            << name << " is not among the start screen's controls";
    std::vector<Piece> clear = Texts(hud);
    // These are watched as whole pieces, since `Texts` yields only the rectangles of texts, not of
    // the pictures or panels around them.
    for (const char* name : {"CurrentWeapon", "NextWeapon", "LevelPill", "MoneyPill"})
        clear.push_back(
            {name, Find(name).GetComponent<platform::RectTransform>()->screenRect(), &Find(name)});
    Check("start screen", controls, clear);
}

TEST_P(ScreenLayout, PausePanel) {
    // Pauses through the menu's own method, then runs a frame so that the panel is laid out before
    // it is measured.
    engine.scene().FindObjectOfType<Corvane::Core::PauseMenu>()->Pause();
    Frames(1);
    platform::GameObject& panel = Find("PausePanel");
    Check("pause panel", Controls(panel), Texts(panel));
}

TEST_P(ScreenLayout, WinCardTallyAndWheel) {
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    ASSERT_NE(player, nullptr);
    // Opens the end canvas directly, so no run has to be played to reach the card.
    player->endUpgradeCanvas->SetActive(true);
    Frames(1);
    platform::GameObject& card = Find("WinCard");
    Check("win card", Controls(card), Texts(card));

    player->secCanvas->SetActive(true);  // the next control's tally
    Frames(2);
    EXPECT_FALSE(Find("Summary").activeSelf()) << "the tally takes the summary's place";
    Check("tally", Controls(card), Texts(card));

    // The card is hidden first, so that it can't take the taps aimed at the wheel's controls.
    card.SetActive(false);
    platform::GameObject& wheel = Find("BonusWheel");
    wheel.SetActive(true);
    Frames(1);
    std::vector<Piece> clear;
    // `rfind` from position 0 can match only at the start, so this drops pieces whose object name
    // begins with "Text" and keeps the others.
    for (const Piece& t : Texts(wheel))
        if (t.name.rfind("Text", 0) != 0) clear.push_back(t);  // the sector labels turn with the wheel
    for (const char* name : {"Wheel", "Handle"})
        clear.push_back(
            {name, Find(name).GetComponent<platform::RectTransform>()->screenRect(), &Find(name)});
    Check("bonus wheel", Controls(wheel), clear);
}

// Every text of the screens stays whole on the screen too: a price or a number cut at the edge is
// lost.
TEST_P(ScreenLayout, TextsStayOnTheScreen) {
    Find("SettingsButton").GetComponent<platform::Button>()->Press();
    Frames(30);
    // The texts of four stages are gathered in one list and compared at the end. That works
    // because each piece keeps its copied rectangle even after its screen is hidden.
    std::vector<Piece> texts = Texts(Find("HUD"));
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    ASSERT_NE(player, nullptr);
    player->endUpgradeCanvas->SetActive(true);
    Frames(1);
    // This has to come before the tally opens, because the tally replaces the summary and its
    // texts would no longer be collected.
    for (const Piece& p : Texts(Find("WinCard")))
        texts.push_back(p);  // with the summary
    player->secCanvas->SetActive(true);
    Frames(2);
    for (const Piece& p : Texts(Find("TallyPanel")))
        texts.push_back(p);
    Find("WinCard").SetActive(false);
    Find("BonusWheel").SetActive(true);
    Frames(1);
    for (const Piece& p : Texts(Find("BonusWheel")))
        texts.push_back(p);
    // The bounds are the full screen, not the safe area: a text may reach under a notch or home
    // bar here, but not past the edge.
    const UiRect s = Screen();
    for (const Piece& t : texts)
        EXPECT_TRUE(t.rect.x >= -0.5f && t.rect.y >= -0.5f && t.rect.x + t.rect.width <= s.width + 0.5f &&
                    t.rect.y + t.rect.height <= s.height + 0.5f)
            << t.name << " " << Describe(t.rect) << " leaves the " << s.width << "x" << s.height << " screen";
}

INSTANTIATE_TEST_SUITE_P(
    PhonesAndTablets, ScreenLayout,
    ::testing::Values(ScreenSize{360, 640}, ScreenSize{390, 844}, ScreenSize{844, 390}, ScreenSize{640, 360},
                      ScreenSize{1080, 1920}, ScreenSize{1024, 1366}, ScreenSize{1366, 1024},
                      ScreenSize{2560, 1080},
                      // a phone with a notch and a home bar, held both ways
                      ScreenSize{390, 844, {0, 34, 0, 47}}, ScreenSize{844, 390, {47, 21, 47, 0}}),
    [](const ::testing::TestParamInfo<ScreenSize>& size) {
        // Test names within a suite must be unique. 390x844 and 844x390 each appear twice, with
        // and without insets, and the suffix tells them apart: `390x844` and `390x844_notched`.
        const bool notched = size.param.insets != glm::vec4(0.0f);
        return fmt::format("{}x{}{}", size.param.width, size.param.height, notched ? "_notched" : "");
    });

}  // namespace
