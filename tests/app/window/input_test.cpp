// The window's input feed and desktop bindings, on a headless engine: SDL events are plain
// structs, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "app/window/InputFeed.hpp"
#include "app/window/KeyBindings.hpp"
#include "app/window/SdlEvents.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::KeyCode;
using sv::Vector2;

using svtest::Finger;
using svtest::Key;
using svtest::Motion;
using svtest::Mouse;

// An 800 x 600 screen with a touch configuration for player one, as a battle scene has.
class InputFeedTest : public svtest::TestWorld {
  protected:
    // The base class goes first because the calls below use the running engine. The interface and
    // the feed are given the same 800 x 600 size, so a position from an SDL event and a button's
    // rectangle mean the same pixels.
    void SetUp() override {
        TestWorld::SetUp();
        sv::Ui().SetScreenSize(800, 600);
        in = &sv::Input();
        config = &in->CreateConfiguration("Touch");
        // Only these names exist before the desktop bindings are applied. "Crouch", "TiltLeft" and
        // others that the bindings test presses are not among them.
        for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) config->CreateRemoteAxis(a);
        for (const char* b : {"Fire", "Reload", "Jump"}) config->CreateRemoteButton(b);
        feed.SetSurface(800, 600, 1, 1);
        canvas = &world().Create("Canvas");
        canvas->AddComponent<sv::Canvas>();
    }
    // Anchors and pivot at zero make (x, y) the lower left corner, counted from the canvas's lower
    // left. A button at (100, 400) thus covers x 100 to 200 and y 400 to 450. The listener keeps
    // the `clicks` pointer, so the counter must live as long as the button can be pressed.
    sv::Button& MakeButton(const char* name, float x, float y, int* clicks) {
        auto& rt = sv::CreateRect(name, canvas->transform(), {100, 50});
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.SetAnchoredPosition({x, y});
        rt.object().AddComponent<sv::Image>();
        auto& b = rt.object().AddComponent<sv::Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Hands the event to the input system through the feed. Tests run at least one frame
    // afterwards before they read keys, buttons or touches.
    void Send(const SDL_Event& e) { feed.Handle(e, *in); }

    sv::InputSystem* in = nullptr;
    sv::InputConfiguration* config = nullptr;
    sv::SceneObject* canvas = nullptr;
    app::InputFeed feed;
};

}  // namespace

TEST(KeyCodes, SdlKeysBecomeTheGamesCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode code;
    };
    // Takes both ends of the letter, digit and F-key ranges. SDL places keypad 0 after keypad 9,
    // so an offset counted from SDLK_KP_0 would get keypad 7 wrong. Two SDL keys share Escape, and
    // a key without a counterpart gives None.
    const Case cases[] = {{SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},
                          {SDLK_0, KeyCode::Alpha0},
                          {SDLK_9, KeyCode::Alpha9},
                          {SDLK_SPACE, KeyCode::Space},
                          {SDLK_ESCAPE, KeyCode::Escape},
                          {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_RETURN, KeyCode::Return},
                          {SDLK_BACKSPACE, KeyCode::Backspace},
                          {SDLK_UP, KeyCode::UpArrow},
                          {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_F1, KeyCode::F1},
                          {SDLK_F12, KeyCode::F12},
                          {SDLK_KP_0, KeyCode::Keypad0},
                          {SDLK_KP_7, KeyCode::Keypad7},
                          {SDLK_LSHIFT, KeyCode::LeftShift},
                          {SDLK_RCTRL, KeyCode::RightControl},
                          {SDLK_KP_ENTER, KeyCode::KeypadEnter},
                          {SDLK_AUDIOPLAY, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(app::KeyCodeFromSdl(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
    // SDL numbers the buttons left 1, middle 2, right 3, while the game has right as 1 and middle
    // as 2, so subtracting one is not enough. An unknown button gives -1.
    EXPECT_EQ(app::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(app::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(app::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(app::MouseButtonFromSdl(9), -1);
}

TEST_F(InputFeedTest, KeysGoDownOnceStayHeldAndComeUpOnce) {
    Send(Key(SDLK_r, true));
    Frames(1);
    EXPECT_TRUE(in->GetKeyDown(KeyCode::R));
    EXPECT_TRUE(in->anyKeyDown());
    for (int i = 0; i < 2; ++i) {
        Send(Key(SDLK_r, true, true));  // the keyboard's own repeat
        Frames(1);
        // A repeat must not count as a new press, yet the key stays held through it.
        EXPECT_FALSE(in->GetKeyDown(KeyCode::R));
        EXPECT_TRUE(in->GetKey(KeyCode::R));
    }
    Send(Key(SDLK_r, false));
    Frames(1);
    EXPECT_TRUE(in->GetKeyUp(KeyCode::R));
    EXPECT_FALSE(in->GetKey(KeyCode::R));
}

TEST_F(InputFeedTest, AFreeMousePressesInterfaceButtonsWhereItPoints) {
    int clicks = 0;
    // The pointer at (150, 425) is the middle of this button. Without the flip, y 175 would miss
    // it.
    MakeButton("Play", 100, 400, &clicks);
    // SDL counts from the top: y 175 is 425 from the bottom of a 600-pixel screen.
    EXPECT_EQ(feed.ToPixels(150, 175), Vector2(150, 425));
    Send(Mouse(SDL_BUTTON_LEFT, true, 150, 175));
    Frames(1);
    EXPECT_TRUE(in->GetMouseButtonDown(0));
    EXPECT_TRUE(in->GetMouseButton(0));
    Send(Mouse(SDL_BUTTON_LEFT, false, 150, 175));
    Frames(1);
    EXPECT_TRUE(in->GetMouseButtonUp(0));
    EXPECT_FALSE(in->GetMouseButton(0));
    // The count is read a frame after the release, so the test does not depend on the click
    // arriving in the release frame itself.
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A click elsewhere does not.
    Send(Mouse(SDL_BUTTON_LEFT, true, 500, 500));
    // Press and release both come before the next frame here. The point is (500, 100) from the
    // bottom, well off the button.
    Send(Mouse(SDL_BUTTON_LEFT, false, 500, 500));
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputFeedTest, ACapturedMouseOnlyLooksAround) {
    int clicks = 0;
    MakeButton("Play", 100, 400, &clicks);
    // Capture takes three settings together: the feed stops pointing, the input system stops
    // driving the interface pointer, and the bindings give the mouse to looking and firing.
    feed.SetPointerCaptured(true);
    in->mouseDrivesPointer = false;
    app::ApplyDesktopBindings(*config, true);
    // The last two numbers are the movement. SDL's y grows downwards, so -20 has to come out as
    // +20 on "Mouse Y". The position lies over the button on purpose, so the zero clicks below
    // mean something.
    Send(Motion(150, 175, 30, -20));
    Send(Mouse(SDL_BUTTON_LEFT, true, 150, 175));
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 30 * app::kMouseLookSensitivity);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse Y"), 20 * app::kMouseLookSensitivity);  // moving up looks up
    EXPECT_TRUE(in->GetButtonDown("Fire"));
    Send(Mouse(SDL_BUTTON_LEFT, false, 150, 175));
    Frames(2);
    EXPECT_EQ(clicks, 0) << "a captured mouse fires, it does not press buttons";
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 0) << "look movement lasts one frame";
}

TEST_F(InputFeedTest, FingersGetSmallNumbersAndDriveTheInterface) {
    int clicks = 0;
    MakeButton("Play", 100, 400, &clicks);
    // SDL gives finger positions as fractions of the window: 150/800 and 175/600 become (150, 425)
    // from the bottom. The second finger lands at about (720, 60), off the button.
    Send(Finger(SDL_FINGERDOWN, 987654321, 150 / 800.0f, 175 / 600.0f));
    Send(Finger(SDL_FINGERDOWN, 123456789, 0.9f, 0.9f));
    Frames(1);
    ASSERT_EQ(in->touchCount(), 2);
    // SDL's finger ids can be large, so the feed hands out the lowest free numbers in the order
    // the fingers go down.
    EXPECT_EQ(in->GetTouch(0).fingerId, 0);
    EXPECT_EQ(in->GetTouch(1).fingerId, 1);
    EXPECT_NEAR(in->GetTouch(0).position.x, 150, 1e-3f);
    EXPECT_NEAR(in->GetTouch(0).position.y, 425, 1e-3f);
    Send(Finger(SDL_FINGERUP, 987654321, 150 / 800.0f, 175 / 600.0f));
    Frames(2);
    EXPECT_EQ(clicks, 1);
    // The freed number goes to the next finger.
    Send(Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f));
    Frames(1);
    bool zero = false;
    // Searches the whole list, because the place of the new finger among the touches is not
    // promised. Number 1 is still held by the second finger.
    for (int i = 0; i < in->touchCount(); ++i) zero = zero || in->GetTouch(i).fingerId == 0;
    EXPECT_TRUE(zero);
    // A finger the window never saw go down is ignored.
    const int fingers = in->touchCount();
    // Id 777 has no number, so lifting it must not end the touch of a finger that is still down.
    Send(Finger(SDL_FINGERUP, 777, 0.5f, 0.5f));
    Frames(1);
    EXPECT_EQ(in->touchCount(), fingers);
}

TEST_F(InputFeedTest, LosingFocusLetsGoOfEverything) {
    app::ApplyDesktopBindings(*config, false);
    Send(Key(SDLK_w, true));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frames(1);
    EXPECT_TRUE(in->GetKey(KeyCode::W));
    EXPECT_EQ(in->touchCount(), 1);
    // No key-up or finger-up event is sent. The feed itself has to remember what is down, and the
    // game sees the key come up as in an ordinary release.
    feed.ReleaseAll(*in);
    Frames(1);
    EXPECT_FALSE(in->GetKey(KeyCode::W));
    EXPECT_TRUE(in->GetKeyUp(KeyCode::W));
    // The touch count is checked one frame later than the key, as the lifted finger may still be
    // listed in the frame it ends.
    Frames(1);
    EXPECT_EQ(in->touchCount(), 0);
}

TEST_F(InputFeedTest, DesktopBindingsJoinTheTouchControls) {
    app::ApplyDesktopBindings(*config, false);
    struct Case {
        const char* name;
        SDL_Keycode key;
    };
    const Case buttons[] = {{"Reload", SDLK_r},   {"Jump", SDLK_SPACE},  {"Crouch", SDLK_c},
                            {"TiltLeft", SDLK_q}, {"TiltRight", SDLK_e}, {"Action_1", SDLK_f},
                            {"Action_2", SDLK_v}, {"DropWeapon", SDLK_x}};
    for (const Case& c : buttons) {
        Send(Key(c.key, true));
        Frames(1);
        EXPECT_TRUE(in->GetButtonDown(c.name)) << c.name;
        for (const Case& other : buttons) {
            // Compares the text, since == on two char pointers would compare addresses.
            if (std::string(other.name) != c.name) {
                EXPECT_FALSE(in->GetButton(other.name)) << other.name << " on " << c.name;
            }
        }
        // Released, with a frame run, before the next key goes down. Otherwise the check that no
        // other button is held would fail on the previous one.
        Send(Key(c.key, false));
        Frames(1);
    }
    // Keys move the player; a finger on a joystick still does too (the stronger wins).
    Send(Key(SDLK_a, true));
    Frames(30);
    // The raw axis must be exactly -1, while the other reading only has to pass -0.9 after 30
    // frames.
    EXPECT_FLOAT_EQ(in->GetAxisRaw("Horizontal"), -1);
    EXPECT_LT(in->GetAxis("Horizontal"), -0.9f);
    Send(Key(SDLK_a, false));
    Frames(30);
    // Published once the A key is up and the axis has had 30 frames to settle, so the 0.5 can only
    // come from here.
    in->PublishAxis(7, "Horizontal", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxisRaw("Horizontal"), 0.5f);
    // With a free pointer the mouse neither looks nor fires.
    Send(Motion(10, 10, 50, 0));
    Send(Mouse(SDL_BUTTON_LEFT, true, 10, 10));
    Frames(1);
    EXPECT_FLOAT_EQ(in->GetAxis("Mouse X"), 0);
    EXPECT_FALSE(in->GetButton("Fire"));
    // A scene that bound its own key keeps it.
    auto& own = in->CreateConfiguration("Own");
    own.CreateButton("Reload", KeyCode::T);
    app::ApplyDesktopBindings(own, true);
    // R is the desktop key for "Reload", but T was bound first and wins. "Fire" had no binding in
    // this configuration, so it gets the mouse button.
    EXPECT_EQ(own.FindAxis("Reload")->positive, KeyCode::T);
    EXPECT_EQ(own.FindAxis("Fire")->positive, sv::MouseButton(0));
    // Applying again with a free pointer takes the mouse off "Fire", so the same configuration can
    // be switched back and forth.
    app::ApplyDesktopBindings(own, false);
    EXPECT_EQ(own.FindAxis("Fire")->positive, KeyCode::None);
}

TEST_F(InputFeedTest, ShortcutKeysPressTheButtonsTheyNameWhenShown) {
    int grenades = 0, medkits = 0, pauses = 0;
    MakeButton("GrenadeBtn", 0, 0, &grenades);
    auto& medkit = MakeButton("MedkitBtn", 200, 0, &medkits);
    MakeButton("PauseButton", 400, 0, &pauses);
    Frames(1);
    // The result is non-null when a button was pressed. The click is counted at once, with no
    // frame run in between.
    EXPECT_NE(app::PressShortcut(sv::Ui(), KeyCode::G), nullptr);
    EXPECT_EQ(grenades, 1);
    EXPECT_NE(app::PressShortcut(sv::Ui(), KeyCode::Escape), nullptr);
    EXPECT_EQ(pauses, 1);
    // A button that is not usable, or not shown, is not pressed.
    medkit.SetInteractable(false);
    EXPECT_EQ(app::PressShortcut(sv::Ui(), KeyCode::H), nullptr);
    // Made usable again so that the next refusal can only come from the button being hidden.
    medkit.SetInteractable(true);
    medkit.object().SetActive(false);
    EXPECT_EQ(app::PressShortcut(sv::Ui(), KeyCode::H), nullptr);
    EXPECT_EQ(medkits, 0);
    EXPECT_EQ(app::PressShortcut(sv::Ui(), KeyCode::K), nullptr) << "not a shortcut";
    // While a text field has the keyboard, letters are typing.
    auto& fieldRt = sv::CreateRect("Name", canvas->transform(), {200, 40});
    fieldRt.object().AddComponent<sv::Image>();
    auto& field = fieldRt.object().AddComponent<sv::TextField>();
    field.ActivateInputField();
    EXPECT_EQ(app::PressShortcut(sv::Ui(), KeyCode::G), nullptr);
    // Still 1 from the first press: G found its button then, and the button itself has not
    // changed.
    EXPECT_EQ(grenades, 1);
}

// Each control on its own line: the keys in the first column, what they do after them.
TEST(KeyBindings, HelpTextListsEveryControl) {
    const std::string help = app::BindingsText();
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::pair<const char*, const char*> controls[] = {
        {"W A S D (or arrows)", "move"},
        {"mouse", "look around"},
        {"left mouse button", "fire"},
        {"right mouse button", "aim down the sights"},
        {"R", "reload"},
        {"Space", "jump"},
        {"Left Shift", "run"},
        {"C", "crouch"},
        {"Q", "peek left"},
        {"E", "peek right"},
        {"F", "pick up a weapon"},
        {"V", "grab an object"},
        {"X", "drop the weapon"},
        {"G", "throw a grenade"},
        {"H", "use a medkit"},
        {"Esc", "pause"},
        {"number keys", "choose a weapon slot"},
    };
    for (const auto& [keys, does] : controls) {
        bool found = false;
        for (const std::string& line : lines) {
            // The keys must start the line and be followed by a space, so "E" does not match the
            // "Esc" line.
            if (line.rfind(std::string(keys) + " ", 0) != 0) continue;
            const size_t from = line.find_first_not_of(' ', std::string(keys).size());
            // Any amount of padding may stand between the columns. The npos test comes first
            // because compare() throws when its start is past the end of the string.
            found = found ||
                    (from != std::string::npos && line.compare(from, std::string(does).size(), does) == 0);
        }
        EXPECT_TRUE(found) << keys << " -> " << does << "\n" << help;
    }
    // The loop finds controls missing from the help. The count finds the reverse: an extra line, a
    // heading or a blank one.
    EXPECT_EQ(lines.size(), std::size(controls)) << help;
}
