/*
 * OnStart decides whether to spawn and starts a single routine, which waits, drops vanished
 * agents, checks the cap and spawns. The routine receives the interval by value, so a later
 * SetInterval does not reach it. Clearing isSpawn is noticed at the top of the loop, so one more
 * agent may still appear, and setting it again afterwards does not restart the routine.
 */
#include "enemies/AISpawnManager.hpp"

#include <algorithm>

#include "enemies/AIBehaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "player/Extension.hpp"
#include "player/IHealth.hpp"

void AISpawnManager::OnStart() {
    // Overwrites whatever isSpawn held before the start.
    isSpawn = startTime >= 0;
    // A zero or negative interval would make an agent every frame.
    if (isSpawn && !(interval > 0)) {
        sv::Log::Error("AISpawnManager '" + object().name() + "': the interval must be above 0 s (it is " +
                       std::to_string(interval) + "); this spawner makes no agents");
        isSpawn = false;
    }
    StartRoutine(SpawnRoutine(interval));
}

// An agent without an IHealth counts as alive for as long as its object exists.
int AISpawnManager::alive() const {
    int n = 0;
    for (const auto& a : agents_)
        if (const sv::SceneObject* o = a.get())
            if (const IHealth* h = o->Get<IHealth>(); !h || h->IsAlive()) ++n;
    return n;
}

sv::Vector3 AISpawnManager::SpawnPosition() const {
    const sv::Vector3 at = transform().position();
    if (shape == SpawnShape::Circle) return Extension::RandomPositionInCircle(at, radius);
    return Extension::RandomPositionInRectangle(at, lenght, weight);
}

sv::Routine AISpawnManager::SpawnRoutine(float every) {
    while (isSpawn) {
        co_await sv::Seconds(every);
        std::erase_if(agents_, [](const sv::Ref<sv::SceneObject>& a) { return !a; });
        // With maxAlive 3 and three agents alive, nothing is spawned and the next check comes a
        // frame plus a full interval later.
        if (maxAlive > 0 && alive() >= maxAlive) {
            co_await sv::NextFrame();
            continue;
        }
        if (_AI.valid()) {
            sv::SceneObject& agent = sv::Spawn(_AI, SpawnPosition(), sv::math::Euler(rotation));
            if (auto* b = agent.Get<AIBehaviour>()) b->patrol.points = patrolPoint;
            agents_.emplace_back(&agent);
            ++spawned_;
        }
        co_await sv::NextFrame();
    }
}
