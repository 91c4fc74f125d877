// The HUD as a player reads it, at a desktop window and at phone shapes: every readout lies on
// screen, the touch controls never cover a readout, and no two readouts overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/BattleWorld.hpp"

namespace {

class MatchLayoutTest : public svtest::BattleWorld {
  protected:
    sv::Rect RectOf(const std::string& name) {
        sv::SceneObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        const auto* r = o ? o->Get<sv::UiRect>() : nullptr;
        return r ? r->ScreenRect() : sv::Rect{};
    }
};

bool Overlap(const sv::Rect& a, const sv::Rect& b) {
    const sv::Rect i = a.Intersect(b);
    return i.width > 0.5f && i.height > 0.5f;
}

bool Inside(const sv::Rect& a, const sv::Rect& screen) {
    const sv::Rect i = a.Intersect(screen);
    return a.width > 0 && i.width >= a.width - 0.5f && i.height >= a.height - 0.5f;
}

TEST_F(MatchLayoutTest, ReadoutsOnScreenUncoveredAndApart) {
    const std::vector<std::string> readouts = {"Health",     "HealthTrack", "TimeCount", "EnemiesCount",
                                               "WeaponName", "Ammo",        "Clip",      "Crosshair"};
    const std::vector<std::string> controls = {"Pause",
                                               "StaticJoystick",
                                               "FireButton",
                                               "GrenadeBtn",
                                               "MedkitBtn",
                                               "SelectGun",
                                               "CrouchBtn",
                                               "PeekLeft",
                                               "PeekRight",
                                               "AimAssistGamePlayBtn",
                                               "AutoShootGamePlayBtn",
                                               "ZoomBtn"};
    for (auto size :
         {sv::Vector2(1280, 720), sv::Vector2(1560, 720), sv::Vector2(2400, 1080), sv::Vector2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        auto& ui = engine->System<sv::UiSystem>();
        ui.SetScreenSize(int(size.x), int(size.y));
        ASSERT_NE(QuietMatch(1, 2), nullptr);
        Frames(2);
        ui.SyncLayout();
        const sv::Rect screen{0, 0, size.x, size.y};
        for (const std::string& r : readouts) {
            const sv::Rect a = RectOf(r);
            EXPECT_TRUE(Inside(a, screen)) << r << " leaves the screen";
            for (const std::string& c : controls) EXPECT_FALSE(Overlap(a, RectOf(c))) << c << " covers " << r;
            for (const std::string& other : readouts) {
                const bool pair =
                    (r == "Health" && other == "HealthTrack") || (r == "HealthTrack" && other == "Health");
                if (other != r && !pair) {
                    EXPECT_FALSE(Overlap(a, RectOf(other))) << r << " and " << other;
                }
            }
        }
        for (const std::string& c : controls) {
            const sv::Rect a = RectOf(c);
            EXPECT_TRUE(Inside(a, screen)) << c << " leaves the screen";
        }
    }
}

}  // namespace

namespace {

// Phone shapes with a notch or rounded corners: what the interface keeps clear of, in pixels.
TEST_F(MatchLayoutTest, EverythingAnchoredStaysInsideTheSafeArea) {
    struct Case {
        sv::Vector2 size;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        {{2340, 1080}, 132, 0, 132, 63},  // 19.5:9, notch on the left, home bar at the bottom
        {{2400, 1080}, 0, 0, 110, 50},    // 20:9, the notch on the right
        {{1024, 768}, 0, 20, 0, 20},      // 4:3 tablet, status and home bars
        {{1280, 720}, 40, 40, 40, 40},    // 16:9, rounded corners
    };
    const std::vector<std::string> anchored = {"Pause",        "Health",         "HealthTrack", "TimeCount",
                                               "EnemiesCount", "StaticJoystick", "FireButton",  "GrenadeBtn",
                                               "MedkitBtn",    "SelectGun",      "CrouchBtn",   "PeekLeft",
                                               "PeekRight",    "Ammo",           "WeaponName",  "KeyLegend"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y)));
        auto& ui = engine->System<sv::UiSystem>();
        ui.SetScreenSize(int(c.size.x), int(c.size.y));
        ui.SetSafeInsets(0, 0, 0, 0);
        // Keys and mouse in use, so the key legend shows as well.
        auto& in = engine->System<sv::InputSystem>();
        in.touchInterface = false;
        in.keyLegend = "W A S D  move    Mouse  look\nLeft click  fire";
        ASSERT_NE(QuietMatch(1, 2), nullptr);
        Frames(2);
        ui.SyncLayout();
        const sv::Rect pauseBefore = RectOf("Pause");
        ui.SetSafeInsets(c.left, c.top, c.right, c.bottom);
        Frames(1);
        const sv::Rect safe(c.left, c.bottom, c.size.x - c.left - c.right, c.size.y - c.top - c.bottom);
        EXPECT_EQ(ui.safeArea().min(), safe.min());
        EXPECT_EQ(ui.safeArea().size(), safe.size());
        for (const std::string& name : anchored)
            EXPECT_TRUE(Inside(RectOf(name), safe)) << name << " leaves the safe area";
        // The pause button, top left, moved in by the left inset (a little more where the
        // smaller area also scales the interface down).
        const sv::Rect pause = RectOf("Pause");
        EXPECT_GE(pause.x, pauseBefore.x * (safe.width / c.size.x) + c.left - 1);
        EXPECT_LE(pause.y + pause.height, c.size.y - c.top + 0.5f);
        // A tap lands where the button is drawn.
        EXPECT_EQ(ui.CastRay(pause.center()) ? &ui.CastRay(pause.center())->object() : nullptr,
                  world().Find("Pause"));
    }
}

}  // namespace
