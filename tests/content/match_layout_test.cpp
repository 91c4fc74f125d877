// The HUD as a player reads it, at a desktop window and at phone shapes: every readout lies on
// screen, the touch controls never cover a readout, and no two readouts overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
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
                                               "AutoShootGamePlayBtn"};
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
