// What a player sees of hits in the game's own battle scene: the red damage screen, the marker
// towards the attacker, and the floating damage numbers (apart, off the crosshair, gone on the
// end screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/DamageIndicator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/IHealth.hpp"
#include "player/PlayerHealth.hpp"
#include "support/BattleWorld.hpp"

namespace {

class DamageFeedbackTest : public svtest::BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        engine->System<sv::UiSystem>().SetScreenSize(1280, 720);
    }
    std::vector<sv::SceneObject*> Numbers() {
        std::vector<sv::SceneObject*> out;
        if (sv::SceneObject* holder = world().Find("FloatingTexts"))
            for (sv::Transform* c : holder->transform().children())
                if (c->object().Get<FloatAway>() && c->object().activeSelf() && !c->object().destroyQueued())
                    out.push_back(&c->object());
        return out;
    }
    static sv::Rect RectOf(sv::SceneObject& o) { return o.Get<sv::UiRect>()->ScreenRect(); }
    // The direction markers showing.
    std::vector<sv::SceneObject*> Markers() {
        std::vector<sv::SceneObject*> out;
        if (sv::SceneObject* holder = world().Find("DamageIndicator"))
            for (sv::Transform* c : holder->transform().children())
                if (c->object().activeSelf()) out.push_back(&c->object());
        return out;
    }
};

bool Overlap(const sv::Rect& a, const sv::Rect& b) {
    const sv::Rect i = a.Intersect(b);
    return i.width > 0.5f && i.height > 0.5f;
}

TEST_F(DamageFeedbackTest, AHitReddensTheScreenAndMarksTheAttackersSide) {
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    sv::SceneObject* screen = world().Find("DamageScreen");
    ASSERT_NE(screen, nullptr);
    auto* health = gm->Player->object().Get<PlayerHealth>();
    ASSERT_EQ(health->damageImage.get(), screen->Get<sv::Image>());
    EXPECT_EQ(screen->Get<sv::Image>()->color.a, 0.0f);

    // A soldier to the player's right shoots him, as soldiers do: indicator, damage, indicator.
    auto& shooter = world().Create("Shooter");
    sv::Transform* eye = sv::Camera::Main() ? &sv::Camera::Main()->transform() : gm->Player.get();
    shooter.transform().SetPosition(eye->position() + eye->right() * 10.0f);
    auto& events = sv::DamageEvents::Current();
    events.ShowIndicator(shooter, sv::Color::White());
    DamageInfo hit(40);
    hit.Sender = &shooter;
    health->TakeDamage(hit);
    events.ShowIndicator(shooter);
    Frames(10);
    EXPECT_GT(screen->Get<sv::Image>()->color.a, 0.3f) << "no red screen at 60 health";
    const std::vector<sv::SceneObject*> shown = Markers();
    ASSERT_EQ(shown.size(), 1u);
    const sv::Rect centre = world().Find("Crosshair")->Get<sv::UiRect>()->ScreenRect();
    const sv::Rect marker = RectOf(*shown[0]);
    EXPECT_GT(marker.center().x, centre.center().x + 100) << "the marker is not on the attacker's side";
    EXPECT_NEAR(marker.center().y, centre.center().y, 20);
    // It fades out (the kit's hold and fade times) and the screen clears as health comes back.
    Frames(120);
    EXPECT_TRUE(Markers().empty());
    health->health = health->maxHealth;
    Frames(30);
    EXPECT_EQ(screen->Get<sv::Image>()->color.a, 0.0f);
}

TEST_F(DamageFeedbackTest, DamageNumbersStackApartOffTheCrosshairAndGoOnTheEndScreen) {
    GameManager* gm = QuietMatch(1, 2);
    ASSERT_NE(gm, nullptr);
    FloatingPoints* floating = FloatingPoints::instance.get();
    ASSERT_NE(floating, nullptr);
    // The crosshair at its widest: every bar as far out as the reload spread puts it.
    auto* ch = gm->crossHair->Get<Crosshair>();
    for (const sv::Ref<sv::SceneObject>& piece : ch->pieces)
        piece->transform().SetLocalPosition(piece->transform().localPosition() * 2.4f);
    engine->System<sv::UiSystem>().SyncLayout();
    std::vector<sv::Rect> bars;
    for (const sv::Ref<sv::SceneObject>& piece : ch->pieces) bars.push_back(RectOf(*piece));

    // A burst from an automatic rifle: ten hits, a frame apart.
    for (int i = 0; i < 10; ++i) {
        floating->FloatPoints(24 + i, "Orange");
        Frames(1);
    }
    const std::vector<sv::SceneObject*> numbers = Numbers();
    EXPECT_LE(numbers.size(), size_t(FloatingPoints::kMaxNumbers));
    EXPECT_GE(numbers.size(), 3u);
    for (size_t i = 0; i < numbers.size(); ++i) {
        for (const sv::Rect& bar : bars)
            EXPECT_FALSE(Overlap(RectOf(*numbers[i]), bar)) << "a number on the crosshair";
        for (size_t j = i + 1; j < numbers.size(); ++j) {
            // Text boxes are wide; the digits in them are what must not sit on each other.
            const float dy = std::abs(RectOf(*numbers[i]).center().y - RectOf(*numbers[j]).center().y);
            const float dx = std::abs(RectOf(*numbers[i]).center().x - RectOf(*numbers[j]).center().x);
            EXPECT_TRUE(dy >= 20 || dx >= 60) << "two numbers on each other";
        }
    }
    // They rise and fade.
    const float y0 = RectOf(*numbers.back()).center().y;
    Frames(20);
    if (!numbers.back()->destroyQueued()) {
        EXPECT_GT(RectOf(*numbers.back()).center().y, y0);
    }

    // The match decided: no number hangs over the results, not even one still fresh.
    floating->FloatPoints(50, "Red");
    gm->levelFinished = true;
    Frames(2);
    EXPECT_TRUE(Numbers().empty());
}

}  // namespace
