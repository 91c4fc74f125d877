#pragma once
// Walks a basic agent among its patrol points while it has nothing to fight. The point list
// is shared: a spawner hands the same list to every agent it makes.
#include <memory>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class NavAgent;
}

enum class PatrolType { Random = 0, Sequential = 1 };

class PatrolController {
  public:
    using Points = std::vector<sv::Ref<sv::Transform>>;

    std::shared_ptr<const Points> points;
    PatrolType patrolType = PatrolType::Random;
    float reachDistance = 1.0f;  // a point this close counts as reached

    void Initialize(sv::Transform* self, sv::NavAgent* navMeshAgent);
    void PatrolHandler();

    int currentPoint() const { return current_; }

  private:
    void NextPoint();
    sv::Ref<sv::Transform> self_;
    sv::Ref<sv::NavAgent> agent_;
    int current_ = -1;
};
