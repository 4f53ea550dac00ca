// The debug console's options page, headless.
#include "platform/debug/console.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

// DebugConsole::Get() hands every test the same console, so it is emptied on both sides of a test.
// The entries hold lambdas that capture locals of the test body by reference, so they must be gone
// once that body has returned.
class DebugConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override { console.Clear(); }
    void TearDown() override {
        console.Clear();
        console.SetOpen(false);
    }
    DebugConsole& console = DebugConsole::Get();
};

TEST_F(DebugConsoleTest, ActionsAndPropertiesWorkByName) {
    int calls = 0, money = 5;
    bool god = false;
    console.AddAction("Win", [&] { ++calls; });
    console.AddInt(
        "Money", [&] { return money; }, [&](int v) { money = v; }, 0, 100);
    console.AddBool(
        "God mode", [&] { return god; }, [&](bool v) { god = v; });

    EXPECT_TRUE(console.Invoke("Win"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(console.Invoke("Money"));  // not an action
    EXPECT_EQ(console.GetInt("Money"), 5);
    // True means an int entry of that name was found, not that the value was taken as given: 500
    // lies above 100, so the setter receives 100.
    EXPECT_TRUE(console.SetInt("Money", 500));
    EXPECT_EQ(money, 100);  // clamped to the range
    EXPECT_TRUE(console.SetBool("God mode", true));
    EXPECT_TRUE(god);
    EXPECT_EQ(console.GetBool("Missing"), std::nullopt);

    ASSERT_EQ(console.entries().size(), 3u);
    EXPECT_EQ(console.entries()[1].name, "Money");  // in the order added
    console.Remove(console.entries()[0].id);
    EXPECT_FALSE(console.Invoke("Win"));
}

TEST_F(DebugConsoleTest, EntriesGoWithTheirOwner) {
    Scene scene;
    GameObject& owner = scene.CreateGameObject("Cheats");
    int calls = 0;
    console.AddAction(
        "Skip", [&] { ++calls; }, &owner);
    console.AddAction("Always", [&] { ++calls; });
    // The owned entry goes at once, without a frame being run. "Always" was added without an owner
    // and is the one entry left.
    scene.DestroyImmediate(owner);
    EXPECT_FALSE(console.Invoke("Skip"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(console.entries().size(), 1u);
}

TEST_F(DebugConsoleTest, F1OrBackquoteToggles) {
    Input input;
    EXPECT_FALSE(console.isOpen());
    input.Key(KeyCode::F1, true);
    // The order matters: the key event is recorded, BeginFrame makes it this frame's press, and
    // only then can HandleInput see it.
    input.BeginFrame();
    console.HandleInput(input);
    EXPECT_TRUE(console.isOpen());
    input.BeginFrame();  // still held: no new press
    console.HandleInput(input);
    EXPECT_TRUE(console.isOpen());
    input.Key(KeyCode::F1, false);
    input.Key(KeyCode::Backquote, true);
    input.BeginFrame();
    console.HandleInput(input);
    EXPECT_FALSE(console.isOpen());
}

}  // namespace
