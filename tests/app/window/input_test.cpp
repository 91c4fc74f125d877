// The desktop input feed: SDL events in, held keys with their edges, pointer events in
// interface coordinates, and the named controls out. SDL events are plain structs, so no
// window is needed.
#include <gtest/gtest.h>
#include <SDL.h>

#include <set>

#include "app/window/DesktopInput.hpp"
#include "app/window/KeyBindings.hpp"

namespace {
SDL_Event Key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Mouse(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = Uint8(button);
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
}  // namespace

TEST(DesktopInput, KeysGoDownOnceStayHeldAndComeUpOnce) {
    app::DesktopInput in;
    in.BeginFrame();
    in.Handle(Key(SDL_SCANCODE_R, true));
    EXPECT_TRUE(in.KeyDown(SDL_SCANCODE_R));
    EXPECT_TRUE(in.KeyHeld(SDL_SCANCODE_R));
    EXPECT_TRUE(in.AnyKeyDown());
    for (int frame = 0; frame < 2; ++frame) {
        in.BeginFrame();
        in.Handle(Key(SDL_SCANCODE_R, true, true));  // the keyboard's own repeat
        EXPECT_FALSE(in.KeyDown(SDL_SCANCODE_R));
        EXPECT_TRUE(in.KeyHeld(SDL_SCANCODE_R));
        EXPECT_FALSE(in.AnyKeyDown());
    }
    in.BeginFrame();
    in.Handle(Key(SDL_SCANCODE_R, false));
    EXPECT_TRUE(in.KeyUp(SDL_SCANCODE_R));
    EXPECT_FALSE(in.KeyHeld(SDL_SCANCODE_R));
    in.BeginFrame();
    EXPECT_FALSE(in.KeyUp(SDL_SCANCODE_R));
    // A tap inside one frame is still seen going down and up.
    in.Handle(Key(SDL_SCANCODE_E, true));
    in.Handle(Key(SDL_SCANCODE_E, false));
    EXPECT_TRUE(in.KeyDown(SDL_SCANCODE_E));
    EXPECT_TRUE(in.KeyUp(SDL_SCANCODE_E));
    EXPECT_FALSE(in.KeyHeld(SDL_SCANCODE_E));
    EXPECT_FALSE(in.KeyHeld(-1));
    EXPECT_FALSE(in.KeyHeld(100000));
}

TEST(DesktopInput, PointerPositionsCountFromTheBottomInDrawablePixels) {
    app::DesktopInput in;
    in.SetSurface(1600, 900, 2.0f, 2.0f);  // a high-density screen: 800 x 450 window units
    in.BeginFrame();
    in.Handle(Mouse(SDL_BUTTON_LEFT, true, 100, 50));
    in.Handle(Motion(110, 60, 10, 10));
    in.Handle(Mouse(SDL_BUTTON_LEFT, false, 110, 60));
    in.Handle(Mouse(SDL_BUTTON_RIGHT, true, 0, 0));  // not an interface press
    const auto& ev = in.pointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].phase, app::PointerPhase::Down);
    EXPECT_EQ(ev[0].position, sv::Vector2(200, 800));
    EXPECT_EQ(ev[1].phase, app::PointerPhase::Move);
    EXPECT_EQ(ev[2].phase, app::PointerPhase::Up);
    EXPECT_EQ(ev[2].position, sv::Vector2(220, 780));
    EXPECT_EQ(ev[0].id, -1);
    // Movement is reported with y up.
    EXPECT_EQ(in.mouseDelta(), sv::Vector2(10, -10));
    EXPECT_TRUE(in.MouseDown(SDL_BUTTON_RIGHT));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    in.BeginFrame();
    in.Handle(finger);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].id, 7);
    EXPECT_EQ(in.pointerEvents()[0].position, sv::Vector2(400, 450));
    // Mouse events SDL makes up from touches are not counted twice.
    SDL_Event fake = Mouse(SDL_BUTTON_LEFT, true, 1, 1);
    fake.button.which = SDL_TOUCH_MOUSEID;
    in.Handle(fake);
    EXPECT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_FALSE(in.MouseHeld(SDL_BUTTON_LEFT));
}

TEST(DesktopInput, LosingFocusLetsGoOfEverything) {
    app::DesktopInput in;
    in.BeginFrame();
    in.Handle(Key(SDL_SCANCODE_W, true));
    in.Handle(Mouse(SDL_BUTTON_LEFT, true, 5, 5));
    in.BeginFrame();
    in.ReleaseAll();
    EXPECT_TRUE(in.KeyUp(SDL_SCANCODE_W));
    EXPECT_FALSE(in.KeyHeld(SDL_SCANCODE_W));
    EXPECT_TRUE(in.MouseUp(SDL_BUTTON_LEFT));
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].phase, app::PointerPhase::Up);
}

TEST(KeyBindings, TheIssuedControlsAreBoundOnceEach) {
    struct Case {
        const char* name;
        int scancode;
        int mouse;
    };
    const Case cases[] = {{"Fire", -1, SDL_BUTTON_LEFT},        {"Sight", -1, SDL_BUTTON_RIGHT},
                          {"Reload", SDL_SCANCODE_R, 0},        {"Jump", SDL_SCANCODE_SPACE, 0},
                          {"Crouch", SDL_SCANCODE_C, 0},        {"TiltLeft", SDL_SCANCODE_Q, 0},
                          {"TiltRight", SDL_SCANCODE_E, 0},     {"Action_1", SDL_SCANCODE_F, 0},
                          {"Grenade", SDL_SCANCODE_G, 0},       {"Medkit", SDL_SCANCODE_H, 0},
                          {"Pause", SDL_SCANCODE_ESCAPE, 0}};
    for (const Case& c : cases) {
        app::DesktopInput in;
        in.BeginFrame();
        if (c.scancode >= 0) in.Handle(Key(SDL_Scancode(c.scancode), true));
        else in.Handle(Mouse(c.mouse, true, 0, 0));
        EXPECT_TRUE(app::ButtonDown(in, c.name)) << c.name;
        EXPECT_TRUE(app::ButtonHeld(in, c.name)) << c.name;
        // No other control answers to the same key.
        for (const app::ButtonBinding& b : app::DesktopButtons()) {
            if (std::string(b.name) != c.name) {
                EXPECT_FALSE(app::ButtonHeld(in, b.name)) << b.name << " on " << c.name;
            }
        }
    }
    std::set<int> keys;
    for (const app::ButtonBinding& b : app::DesktopButtons()) {
        if (b.scancode >= 0) {
            EXPECT_TRUE(keys.insert(b.scancode).second) << b.name;
        }
    }
    for (const app::AxisBinding& a : app::DesktopAxes())
        for (int k : {a.positive, a.negative, a.altPositive, a.altNegative}) EXPECT_TRUE(keys.insert(k).second) << a.name;
    app::DesktopInput none;
    EXPECT_FALSE(app::ButtonHeld(none, "NoSuchButton"));
    EXPECT_EQ(app::AxisValue(none, "Horizpntal"), 0.0f);
}

TEST(KeyBindings, MovementAndLookAxes) {
    app::DesktopInput in;
    in.BeginFrame();
    in.Handle(Key(SDL_SCANCODE_W, true));
    in.Handle(Key(SDL_SCANCODE_A, true));
    in.Handle(Motion(0, 0, 30, -20));
    EXPECT_EQ(app::AxisValue(in, "Vertical"), 1.0f);
    EXPECT_EQ(app::AxisValue(in, "Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(app::AxisValue(in, "Mouse X"), 30 * app::kMouseLookScale);
    EXPECT_FLOAT_EQ(app::AxisValue(in, "Mouse Y"), 20 * app::kMouseLookScale);  // moving up looks up
    in.Handle(Key(SDL_SCANCODE_D, true));
    EXPECT_EQ(app::AxisValue(in, "Horizontal"), 0.0f) << "both sides held cancel out";
    in.BeginFrame();
    EXPECT_EQ(app::AxisValue(in, "Mouse X"), 0.0f) << "look movement lasts one frame";
    const std::string help = app::BindingsText();
    for (const char* word : {"W A S D", "R", "Space", "Esc", "pick up a weapon", "throw a grenade"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}
