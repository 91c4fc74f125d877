#pragma once
// Keeps making basic agents from one template at a fixed interval, at random places of a
// circle or rectangle around itself, and hands every new agent the same patrol points. It
// works on its own, beside the match's enemy spawning, and counts nothing.
#include <memory>
#include <vector>

#include "enemies/PatrolController.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Routine.hpp"
#include "platform/math/Math.hpp"
#include "player/SpawnShape.hpp"

class AISpawnManager : public sv::Component {
  public:
    SpawnShape shape = SpawnShape::Rectangle;
    sv::Prefab _AI;           // the agent template
    sv::Vector3 rotation{0};  // degrees, given to every new agent
    float radius = 0;
    float lenght = 0;  // along the world z axis
    float weight = 0;  // along the world x axis
    float interval = 0;
    float startTime = 0;  // only its sign counts: negative switches spawning off
    std::shared_ptr<PatrolController::Points> patrolPoint = std::make_shared<PatrolController::Points>();
    bool isSpawn = false;
    // At most this many of this spawner's agents alive at once (0: no limit); the spawns that
    // would pass it are skipped, so an arena nobody clears does not fill up for ever.
    int maxAlive = 0;

    SpawnShape Shape() const { return shape; }
    void SetShape(SpawnShape v) { shape = v; }
    const sv::Vector3& Rotation() const { return rotation; }
    void SetRotation(const sv::Vector3& v) { rotation = v; }
    float Radius() const { return radius; }
    void SetRadius(float v) { radius = v; }
    float Lenght() const { return lenght; }
    void SetLenght(float v) { lenght = v; }
    float Weight() const { return weight; }
    void SetWeight(float v) { weight = v; }
    float Interval() const { return interval; }
    void SetInterval(float v) { interval = v; }
    float StartTime() const { return startTime; }
    void SetStartTime(float v) { startTime = v; }
    const std::shared_ptr<PatrolController::Points>& PatrolPoint() const { return patrolPoint; }
    void SetPatrolPoint(std::shared_ptr<PatrolController::Points> v) { patrolPoint = std::move(v); }
    bool IsSpawn() const { return isSpawn; }
    void SetIsSpawn(bool v) { isSpawn = v; }

    int spawned() const { return spawned_; }
    int alive() const;

    void OnStart() override;

  protected:
    virtual sv::Routine SpawnRoutine(float every);
    sv::Vector3 SpawnPosition() const;

  private:
    std::vector<sv::Ref<sv::SceneObject>> agents_;
    int spawned_ = 0;
};
