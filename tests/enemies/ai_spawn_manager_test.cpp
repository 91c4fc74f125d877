// The basic agents' spawner: when the first agent comes, what switches it off, where agents
// appear, and the interval it refuses.
#include <gtest/gtest.h>

#include "enemies/AIBehaviour.hpp"
#include "enemies/AISpawnManager.hpp"
#include "platform/core/Log.hpp"
#include "support/TestWorld.hpp"

namespace {

// Each test steps a spawner frame by frame in a bare test world, counting a second as 60 frames,
// and reads spawned() or the agents themselves.
class Spawner : public svtest::TestWorld {
  protected:
    // The spawner stands off the origin and turns its agents by 90 degrees, so a position or
    // rotation left at its default would show. The fields are set before a frame is stepped.
    AISpawnManager& Make(float interval, float startTime, SpawnShape shape = SpawnShape::Circle) {
        auto& o = sv::CreateObject("Spawner");
        o.transform().SetPosition({10, 2, -4});
        auto& s = o.AddComponent<AISpawnManager>();
        s.shape = shape;
        s.radius = 3;
        s.lenght = 4;
        s.weight = 2;
        s.interval = interval;
        s.startTime = startTime;
        s.rotation = {0, 90, 0};
        s._AI = sv::Prefab{"Agent", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& a) {
                               a.AddComponent<AIBehaviour>();
                           }};
        return s;
    }
    std::vector<sv::SceneObject*> Agents() {
        std::vector<sv::SceneObject*> out;
        for (AIBehaviour* b : world().FindAll<AIBehaviour>()) out.push_back(&b->object());
        return out;
    }
    // Adding 0.5 rounds to the nearest frame, because the cast alone would drop a frame from a
    // product just under a whole number. 0.95 s gives 57 frames, 0.1 s gives 6.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(Spawner, TheFirstAgentComesAfterOneIntervalWhateverTheStartTime) {
    for (float start : {0.0f, 5.0f}) {
        SCOPED_TRACE(start);
        AISpawnManager& s = Make(1.0f, start);
        // 57 frames fall short of the 60-frame interval, and the next 6 make 63. A start time of 5
        // s that delayed anything would leave the count at 0 there.
        Seconds(0.95);
        EXPECT_EQ(s.spawned(), 0);
        Seconds(0.1);
        EXPECT_EQ(s.spawned(), 1);
        Seconds(1.0);
        EXPECT_EQ(s.spawned(), 2);
        sv::Destroy(s.object());
        Frames(1);
    }
}

TEST_F(Spawner, ANegativeStartTimeSpawnsNothing) {
    AISpawnManager& s = Make(0.5f, -1);
    Seconds(5);
    EXPECT_EQ(s.spawned(), 0);
    EXPECT_FALSE(s.IsSpawn());
}

TEST_F(Spawner, SwitchedOffItMakesAtMostOneMoreAndStaysOff) {
    AISpawnManager& s = Make(1.0f, 0);
    // At 90 frames the first agent is out and the second, due at 120, is still being waited for.
    Seconds(1.5);
    ASSERT_EQ(s.spawned(), 1);
    s.SetIsSpawn(false);
    Seconds(3);
    // The wait under way at the switch-off may still end in a spawn, so both 1 and 2 are accepted.
    EXPECT_LE(s.spawned(), 2);
    const int after = s.spawned();
    s.SetIsSpawn(true);  // does not restart the routine
    s.SetInterval(0.1f);
    Seconds(3);
    EXPECT_EQ(s.spawned(), after);
}

TEST_F(Spawner, AgentsAppearInTheAreaTurnedAndShareThePatrolPoints) {
    for (SpawnShape shape : {SpawnShape::Circle, SpawnShape::Rectangle}) {
        AISpawnManager& s = Make(0.2f, 0, shape);
        auto& point = sv::CreateObject("Point");
        s.patrolPoint->emplace_back(&point.transform());
        // 126 frames hold ten intervals of 12 frames; asking for nine leaves room for one lost to
        // timing.
        Seconds(2.1);
        ASSERT_GE(s.spawned(), 9);
        for (sv::SceneObject* a : Agents()) {
            const sv::Vector3 p = a->transform().position();
            EXPECT_FLOAT_EQ(p.y, 2.0f);
            if (shape == SpawnShape::Circle) {
                EXPECT_LE(glm::length(sv::Vector2(p.x - 10, p.z + 4)), 3.0f + 1e-4f);
            } else {
                // The weight of 2 spans x and the lenght of 4 spans z, half to each side of the
                // centre. The 90-degree rotation turns the agents but not this area.
                EXPECT_LE(std::abs(p.x - 10), 1.0f + 1e-4f);
                EXPECT_LE(std::abs(p.z + 4), 2.0f + 1e-4f);
            }
            EXPECT_NEAR(a->transform().eulerAngles().y, 90, 0.01);
            EXPECT_EQ(a->Get<AIBehaviour>()->patrol.points.get(), s.patrolPoint.get());
            // Circle agents may lie up to 3 from the centre, so any left over would break the
            // rectangle's limits in the next pass.
            sv::Destroy(*a);
        }
        sv::Destroy(s.object());
        Frames(1);
    }
}

TEST_F(Spawner, AnIntervalOfZeroOrLessIsRefusedWithAReason) {
    for (float interval : {0.0f, -1.0f}) {
        sv::LogCapture log;
        AISpawnManager& s = Make(interval, 0);
        Frames(30);
        EXPECT_EQ(s.spawned(), 0);
        EXPECT_TRUE(log.Contains("interval must be above 0")) << interval;
        sv::Destroy(s.object());
        Frames(1);
    }
}

TEST_F(Spawner, ALimitOfLiveAgentsSkipsSpawnsUntilOneGoes) {
    AISpawnManager& s = Make(0.25f, 0);
    s.maxAlive = 2;
    // Eight spawns fall due in 2 s, but the limit stops the count at two.
    Seconds(2);
    EXPECT_EQ(s.spawned(), 2);
    sv::Destroy(*Agents().front());
    // 36 frames cover at least two intervals of 15: one fills the free place, and the next finds
    // two alive again.
    Seconds(0.6);
    EXPECT_EQ(s.spawned(), 3);
}

}  // namespace
