/*
 * Checks how a hit travels from the shared DamageEvents to the on-screen direction markers, and
 * the Signal class that carries it. The fixture makes a player and a DamageIndicator whose target
 * is that player. Tests either raise events, which reach the indicator as a listener, or call its
 * Show directly, then read the markers' angle, colour and alpha. Angles are relative to the view,
 * so turning the player or camera changes them. The last two tests use Signal alone, with no
 * world.
 */
#include <gtest/gtest.h>

#include "platform/core/Signal.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/DamageIndicator.hpp"
#include "platform/render/Camera.hpp"
#include "support/TestWorld.hpp"

using namespace sv;

namespace {

class Damage : public svtest::TestWorld {
  protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already need the world.
        TestWorld::SetUp();
        player = &world().Create("Player");
        hud = &world().Create("HUD").AddComponent<DamageIndicator>();
        hud->target = &player->transform();
    }
    SceneObject& Enemy(const Vector3& at) {
        auto& e = world().Create("Soldier");
        e.transform().SetPosition(at);
        return e;
    }
    SceneObject* player = nullptr;
    DamageIndicator* hud = nullptr;
};

TEST_F(Damage, EventCarriesEachHitToEveryListener) {
    std::vector<int> seen;
    auto& events = DamageEvents::Current();
    const ListenerId id =
        events.onDamage.Connect([&](const DamageEventInfo& info) { seen.push_back(info.damage); });
    auto& shooter = Enemy(Vector3(0, 0, 10));
    events.RaiseDamage({7, &shooter});
    // A hit without an attacker still counts and still replaces the last hit.
    events.RaiseDamage({3, nullptr});
    EXPECT_EQ(seen, (std::vector<int>{7, 3}));
    EXPECT_EQ(hud->hitCount(), 2);
    EXPECT_EQ(hud->lastHit().damage, 3);
    EXPECT_EQ(events.damageEventCount(), 2);
    events.onDamage.Disconnect(id);
    hud->SetEnabled(false);
    // By now the test's listener is disconnected and the HUD disabled, so neither count may move.
    events.RaiseDamage({1, nullptr});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(hud->hitCount(), 2) << "a hidden HUD does not listen";
}

TEST_F(Damage, MarkerPointsTowardTheAttackerAroundTheView) {
    struct Case {
        Vector3 at;
        float angle;
    };
    // Angles run clockwise seen from above, with 0 straight ahead along +z: x 10 gives 90, x -10
    // gives -90. Two cases also differ in height (3 and -2), which must not change the angle.
    const Case cases[] = {
        {{0, 0, 10}, 0}, {{10, 0, 0}, 90}, {{-10, 3, 0}, -90}, {{0, -2, -10}, 180}, {{5, 0, 5}, 45},
    };
    for (const Case& k : cases) {
        auto& e = Enemy(k.at);
        hud->Show(e);
        const HitDirectionMarker* m = hud->MarkerFor(e);
        ASSERT_TRUE(m);
        EXPECT_NEAR(std::fabs(m->angle), std::fabs(k.angle), 1e-3) << k.at.x << "," << k.at.z;
        // Straight behind may come out as 180 or -180, which are the same direction, so the sign
        // is checked for the other cases only.
        if (std::fabs(k.angle) < 179) {
            EXPECT_NEAR(m->angle, k.angle, 1e-3);
        }
        EXPECT_EQ(m->color, hud->defaultColor);
    }
    // Turning the player turns the markers.
    auto& e = Enemy(Vector3(10, 0, 0));
    hud->Show(e);
    // Facing +x puts the attacker at x 10 dead ahead, so its angle goes from 90 to 0 without
    // another hit.
    player->transform().SetEulerAngles(Vector3(0, 90, 0));
    Frames(1);
    EXPECT_NEAR(hud->MarkerFor(e)->angle, 0, 1e-3);
}

TEST_F(Damage, MarkerFadesOutAndASecondHitRefreshesIt) {
    hud->holdTime = 0.5f;
    hud->fadeTime = 1.0f;
    auto& e = Enemy(Vector3(0, 0, 10));
    DamageEvents::Current().ShowIndicator(e, Color::White());  // before the damage
    DamageEvents::Current().ShowIndicator(e);                  // after: the HUD's colour
    ASSERT_EQ(hud->markers().size(), 1u) << "one marker per attacker";
    EXPECT_EQ(hud->markers()[0].color, hud->defaultColor);
    // At 60 frames a second this is 0.48 s, just inside the hold time of 0.5 s, so fading has not
    // begun.
    Frames(29);
    EXPECT_FLOAT_EQ(hud->markers()[0].alpha, 1.0f);
    Frames(31);  // 1 s: half faded
    EXPECT_NEAR(hud->markers()[0].alpha, 0.5f, 0.02f);
    engine->clock.SetTimeScale(0);
    // In running time 100 frames would be 1.67 s, longer than the marker's whole 1.5 s life. It
    // survives only because its age follows the scaled clock.
    Frames(100);
    EXPECT_NEAR(hud->markers()[0].alpha, 0.5f, 0.02f) << "paused: it holds";
    engine->clock.SetTimeScale(1);
    // A repeated hit starts the hold again from full alpha; 91 frames (1.52 s) then just exceed
    // hold plus fade.
    hud->Show(e);
    EXPECT_FLOAT_EQ(hud->markers()[0].alpha, 1.0f);
    Frames(91);
    EXPECT_TRUE(hud->markers().empty());
}

TEST_F(Damage, MarkerStaysWhereTheHitCameFromOnceTheAttackerIsGone) {
    auto& e = Enemy(Vector3(10, 0, 0));
    hud->Show(e);
    e.transform().SetPosition(Vector3(0, 0, -10));
    Frames(1);
    EXPECT_NEAR(std::fabs(hud->markers()[0].angle), 180, 1e-3) << "follows a live attacker";
    // Destruction takes effect as frames pass, and `e` must not be touched after that. The marker
    // has to keep the last angle by itself, without reading the attacker.
    Destroy(e);
    Frames(2);
    ASSERT_EQ(hud->markers().size(), 1u);
    EXPECT_NEAR(std::fabs(hud->markers()[0].angle), 180, 1e-3);
}

TEST_F(Damage, TooManyAttackersDropTheOldestMarker) {
    hud->maxMarkers = 2;
    auto& a = Enemy(Vector3(0, 0, 10));
    auto& b = Enemy(Vector3(10, 0, 0));
    auto& c = Enemy(Vector3(-10, 0, 0));
    hud->Show(a);
    // The frame between the calls makes the first marker clearly older than the other two, so it
    // is the one to go when the third arrives.
    Frames(1);
    hud->Show(b);
    hud->Show(c);
    EXPECT_EQ(hud->markers().size(), 2u);
    EXPECT_EQ(hud->MarkerFor(a), nullptr);
    EXPECT_NE(hud->MarkerFor(c), nullptr);
}

TEST_F(Damage, WithoutATargetTheMainCameraIsTheView) {
    hud->target = nullptr;
    auto& camObj = world().Create("Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>();
    // In world terms the attacker is at -90. Only a marker measured from the camera's own heading
    // gives 0.
    camObj.transform().SetEulerAngles(Vector3(0, -90, 0));  // looking along -x
    auto& e = Enemy(Vector3(-10, 0, 0));
    hud->Show(e);
    EXPECT_NEAR(hud->MarkerFor(e)->angle, 0, 1e-3);
}

TEST_F(Damage, DestroyedHudStopsListening) {
    auto& events = DamageEvents::Current();
    EXPECT_EQ(events.onIndicator.listenerCount(), 1u);
    // `hud` dangles once the object is gone, so the rest of the test goes through `events` alone.
    // The count of 1 before this shows that the HUD was the sole indicator listener.
    Destroy(hud->object());
    Frames(1);
    EXPECT_EQ(events.onIndicator.listenerCount(), 0u);
    auto& e = Enemy(Vector3(0, 0, 1));
    events.ShowIndicator(e);  // nobody to show it: fine
    events.RaiseDamage({5, &e});
}

// The listener list behind these events.
TEST(SignalTest, ListenersMayComeAndGoWhileItIsRaised) {
    Signal<int> s;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; its real value is
    // known only after the second Connect below.
    ListenerId second = 0;
    s.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        s.Disconnect(second);                                                     // skipped at once
        s.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });  // hears the next raise
    });
    second = s.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    s.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    // The first listener runs again and adds another late one, but just the late one from the
    // first raise answers, so "late 2" appears once. Disconnecting `second` again does nothing.
    s.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    EXPECT_FALSE(s.Disconnect(second));
    s.DisconnectAll();
    EXPECT_TRUE(s.empty());
    // If a listener were left, this raise would make `calls` longer than the two entries from the
    // raise before.
    s.Invoke(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(SignalTest, ListenerThatThrowsLeavesTheSignalUsable) {
    Signal<> s;
    int n = 0;
    s.Connect([&] {
        if (++n == 1) throw std::runtime_error("boom");
    });
    EXPECT_THROW(s.Invoke(), std::runtime_error);
    s.Connect([&] { n += 10; });
    // n goes from 1 to 2 without a throw, then the new listener adds 10. Had the failed raise
    // still counted as running, the new listener would have been held back and n would be 2.
    s.Invoke();
    EXPECT_EQ(n, 12) << "the second listener joined at once: the raise had ended";
}

}  // namespace
