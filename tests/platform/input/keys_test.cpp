// Key queries and key names.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::KeyCode;
using svtest::TestWorld;

// Scripted keys and raw key events both take effect at the next frame, so each check comes after
// Frames().
class KeysTest : public TestWorld {};

TEST_F(KeysTest, AnyKeyAndAGivenKeyGoDownInOneFrameOnly) {
    auto& in = sv::Input();
    Frames(1);
    EXPECT_FALSE(in.anyKeyDown());
    in.scripted().PressKey(KeyCode::Alpha2);  // a weapon key
    Frames(1);
    EXPECT_TRUE(in.anyKeyDown());
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Alpha2));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Alpha1));
    Frames(1);
    // The down edge lasts one frame although the key is still held, which anyKey and GetKey go on
    // reporting.
    EXPECT_FALSE(in.anyKeyDown());
    EXPECT_TRUE(in.anyKey());
    EXPECT_TRUE(in.GetKey(KeyCode::Alpha2));
    in.scripted().ReleaseKey(KeyCode::Alpha2);
    Frames(1);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Alpha2));
    EXPECT_FALSE(in.anyKey());
    in.KeyEvent(static_cast<KeyCode>(9999), true);  // no such key: ignored
    Frames(1);
    EXPECT_FALSE(in.anyKeyDown());
}

TEST_F(KeysTest, MouseButtonsAreKeys) {
    auto& in = sv::Input();
    in.scripted().TapKey(KeyCode::Mouse1);
    // A tap takes two frames: the press shows in the first and the release in the second.
    Frames(1);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.anyKeyDown());
    Frames(1);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
}

TEST_F(KeysTest, NamesRoundTrip) {
    // Pad 0 stands for any pad, so its name carries no pad number; numbered pads start at 1. Each
    // pair is checked in both directions, so a name must lead back to the same key.
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::A, "A"},
        {KeyCode::Alpha1, "Alpha1"},
        {KeyCode::Space, "Space"},
        {KeyCode::F12, "F12"},
        {KeyCode::Keypad5, "Keypad5"},
        {KeyCode::Mouse0, "Mouse0"},
        {KeyCode::LeftShift, "LeftShift"},
        {sv::JoystickButton(0, 7), "JoystickButton7"},
        {sv::JoystickButton(1, 0), "Joystick1Button0"},
        {sv::JoystickButton(8, 19), "Joystick8Button19"},
    };
    for (auto& [key, name] : cases) {
        EXPECT_EQ(sv::KeyName(key), name);
        EXPECT_EQ(sv::KeyFromName(name), key) << name;
    }
    // Each pad takes 20 consecutive codes, so the first button of pad 2 is 350 + 20 = 370.
    EXPECT_EQ(static_cast<int>(sv::JoystickButton(1, 0)), 350);
    EXPECT_EQ(static_cast<int>(sv::JoystickButton(2, 0)), 370);
    // Looking up a name ignores case, while KeyName gives back the capitalised form.
    EXPECT_EQ(sv::KeyFromName("space"), KeyCode::Space);
    EXPECT_EQ(sv::KeyFromName("NoSuchKey"), KeyCode::None);
    // A code without a name gives an empty string, and a name without a key gives None.
    EXPECT_EQ(sv::KeyName(static_cast<KeyCode>(200)), "");
}

}  // namespace
