// Touch play in the real battle scene, through the window's input feed: SDL finger events as a
// phone sends them, on a headless engine (no display needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "app/window/InputFeed.hpp"
#include "match/GameManager.hpp"
#include "match/GamePlayTutorial.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

constexpr int kW = 1280, kH = 720;

class TouchPlayTest : public svtest::BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        engine->System<sv::UiSystem>().SetScreenSize(kW, kH);
        feed.SetSurface(kW, kH, 1, 1);
        in = &engine->System<sv::InputSystem>();
        // The red fire button shows only without auto fire.
        engine->prefs.SetInt(menus::prefkey::Tick2, 0);
    }
    // Screen pixels (origin lower left) of the middle of a HUD object.
    sv::Vector2 CentreOf(const std::string& name) {
        sv::SceneObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->Get<sv::UiRect>()->ScreenRect().center() : sv::Vector2(0);
    }
    // A finger event at screen pixels, as SDL gives it: fractions of the window from the top left.
    void Finger(Uint32 type, int64_t id, sv::Vector2 p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = p.x / float(kW);
        e.tfinger.y = 1.0f - p.y / float(kH);
        feed.Handle(e, *in);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        feed.Handle(e, *in);
    }
    float MobAlpha(GameManager& gm) {
        const auto* g = gm.MobController->Get<sv::UiGroup>();
        return g ? g->alpha : 1.0f;
    }
    // The first-run guide's pointer at the stick.
    float StickPointerAlpha(GameManager& gm) {
        const auto* guide = gm.TutotrialPanel ? gm.TutotrialPanel->Get<GamePlayTutorial>() : nullptr;
        const sv::SceneObject* a = guide && !guide->Arrows.empty() ? guide->Arrows[0].get() : nullptr;
        const auto* g = a ? a->Get<sv::UiGroup>() : nullptr;
        return g ? g->alpha : 1.0f;
    }
    // Rounds in the magazine of the weapon in hand.
    int Rounds(GameManager& gm) {
        const auto* inv = gm.Player->object().Get<PlayerInventory>();
        sv::Transform* w = inv ? inv->GetActiveWeapon() : nullptr;
        const auto* r = w ? w->object().GetInChildren<WeaponReloadSystem>() : nullptr;
        return r ? r->bulletCount : -1;
    }

    app::InputFeed feed;
    sv::InputSystem* in = nullptr;
};

TEST_F(TouchPlayTest, ThreeFingersMoveLookAndFireAtOnce) {
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    Frames(40);  // the weapon in hand is ready
    sv::Transform& player = *gm->Player;
    const sv::Vector3 start = player.position();
    const float yaw = player.eulerAngles().y;
    const int ammo = Rounds(*gm);
    ASSERT_GT(ammo, 0);
    const sv::Vector2 stick = CentreOf("StaticJoystick"), fire = CentreOf("FireButton");
    // Open look pad: right of the middle, above the buttons.
    const sv::Vector2 pad(kW * 0.62f, kH * 0.78f);
    ASSERT_EQ(&engine->System<sv::UiSystem>().CastRay(pad)->object(), world().Find("StaticTrackPad"));

    Finger(SDL_FINGERDOWN, 11, stick);
    Finger(SDL_FINGERDOWN, 12, pad);
    Finger(SDL_FINGERDOWN, 13, fire);
    Frames(1);
    Finger(SDL_FINGERMOTION, 11, stick + sv::Vector2(0, 150));  // past the rim: full forward
    bool firedWhileMoving = false;
    for (int i = 1; i <= 30; ++i) {
        Finger(SDL_FINGERMOTION, 12, pad + sv::Vector2(6.0f * float(i), 0));  // dragging right
        Frames(1);
        firedWhileMoving |= in->GetButton("Fire") && in->GetAxis("Vertical") > 0.9f;
    }
    EXPECT_TRUE(firedWhileMoving) << "the three fingers were not held at once";
    EXPECT_GT(glm::length(player.position() - start), 0.5f) << "the stick did not walk";
    EXPECT_GT(std::abs(player.eulerAngles().y - yaw), 1.0f) << "the look pad did not turn";
    EXPECT_LT(Rounds(*gm), ammo) << "the fire button did not fire";

    // All three lift: nothing is held any more.
    for (int64_t id : {11, 12, 13}) Finger(SDL_FINGERUP, id, stick);
    Frames(2);
    EXPECT_FALSE(in->GetButton("Fire"));
    EXPECT_EQ(in->GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(in->touchCount(), 0);
}

TEST_F(TouchPlayTest, TheFirstTouchShowsTheTouchControlsAndTheMouseHidesThem) {
    in->touchInterface = false;  // a desktop at the start
    in->keyLegend = "W A S D  move";
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    Frames(1);
    EXPECT_EQ(MobAlpha(*gm), 0.0f);
    EXPECT_EQ(StickPointerAlpha(*gm), 0.0f) << "the guide points at no stick a desktop does not show";
    ASSERT_NE(world().Find("KeyLegend"), nullptr);
    EXPECT_EQ(world().Find("KeyLegend")->Get<sv::Text>()->text(), "W A S D  move");

    Finger(SDL_FINGERDOWN, 5, CentreOf("StaticJoystick"));
    Frames(1);
    EXPECT_EQ(MobAlpha(*gm), 1.0f);
    EXPECT_EQ(StickPointerAlpha(*gm), 1.0f);
    EXPECT_EQ(world().Find("KeyLegend"), nullptr) << "the key legend stays under the stick";
    Finger(SDL_FINGERUP, 5, CentreOf("StaticJoystick"));

    Mouse(SDL_MOUSEBUTTONDOWN, 640, 200);
    Mouse(SDL_MOUSEBUTTONUP, 640, 200);
    Frames(1);
    EXPECT_EQ(MobAlpha(*gm), 0.0f);
    EXPECT_NE(world().Find("KeyLegend"), nullptr);
    // The see-through controls still answer the desktop's shortcut keys and the match.
    EXPECT_TRUE(gm->MobController->activeInHierarchy());
    // Esc (also a phone's back key) leaves them as they are; on a phone no key hides them.
    Finger(SDL_FINGERDOWN, 6, CentreOf("StaticJoystick"));
    Finger(SDL_FINGERUP, 6, CentreOf("StaticJoystick"));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    feed.Handle(key, *in);
    EXPECT_TRUE(in->touchInterface);
    feed.SetTouchScreenOnly(true);
    key.key.keysym.sym = SDLK_a;
    feed.Handle(key, *in);
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 200);
    EXPECT_TRUE(in->touchInterface);
    feed.SetTouchScreenOnly(false);
    feed.Handle(key, *in);
    EXPECT_FALSE(in->touchInterface);
}

TEST_F(TouchPlayTest, WithTheMouseAsAFingerTheStickWalks) {
    feed.SetMouseIsFinger(true);
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    Frames(2);
    const sv::Vector3 start = gm->Player->position();
    const sv::Vector2 stick = CentreOf("StaticJoystick");
    const int x = int(stick.x), y = kH - int(stick.y);
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.state = SDL_BUTTON_LMASK;
    move.motion.x = x;
    move.motion.y = y - 150;
    move.motion.yrel = -150;
    feed.Handle(move, *in);
    Frames(20);
    EXPECT_GT(in->GetAxisRaw("Vertical"), 0.9f);
    EXPECT_GT(glm::length(gm->Player->position() - start), 0.5f);
    EXPECT_TRUE(in->touchInterface) << "the mouse as a finger keeps the touch controls";
    Mouse(SDL_MOUSEBUTTONUP, x, y - 150);
    Frames(2);
    EXPECT_EQ(in->touchCount(), 0);
}

// The pilot in its touch mode plays a first campaign level from start to end with three
// fingers on the touch controls and taps on the HUD's buttons.
TEST_F(TouchPlayTest, ThePilotPlaysAMatchWithFingersOnly) {
    app::AutoplayOptions o;
    o.level = 1;
    engine->scenes.Load(app::PrepareMatch(*engine, o));
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    app::PilotSettings fingers;
    fingers.fingers = true;
    app::Pilot pilot(5, fingers);
    auto* stick = world().Find("StaticJoystick")->Get<sv::TouchJoystick>();
    auto* fire = world().Find("FireButton")->Get<sv::TouchButton>();
    int walked = 0, fired = 0;
    for (int f = 0; f < 120 * 60 && !gm->levelFinished; ++f) {
        pilot.Act(*engine);
        engine->Step();
        walked += stick->isTouched();
        fired += fire->pressed();
    }
    EXPECT_TRUE(gm->levelFinished) << "the match was not decided in two minutes";
    EXPECT_GT(walked, 60);
    EXPECT_GT(fired, 10);
    EXPECT_GT(pilot.tally().hits, 0);
    EXPECT_EQ(gm->levelKilledEnemies, 3);
    EXPECT_TRUE(gm->Player->object().Get<PlayerHealth>()->IsAlive());
}

}  // namespace
