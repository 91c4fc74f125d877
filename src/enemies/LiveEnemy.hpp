#pragma once
// The match's count of live enemies (GameManager::enemiesCount) covers only the enemies it
// spawned itself. It marks each of them; whatever removes an enemy (its death, its loot drop, a
// misplaced spawn) hands the count back through ReleaseLiveCount, which lowers it once for a
// marked enemy and never for one the match did not count (team bots, hand-placed soldiers).
#include "platform/core/Object.hpp"

class LiveEnemy : public sv::Component {
  public:
    // Still counted: cleared when the count is handed back.
    bool counted = true;
};

namespace enemies {

// Marks a freshly spawned enemy as one of the match's live enemies.
void MarkLiveEnemy(sv::SceneObject& enemy);
// Lowers the match's live count for this enemy (the mark may sit on it or on a parent), at most
// once, and never below zero. True when it lowered the count.
bool ReleaseLiveCount(sv::SceneObject& enemy);

}  // namespace enemies
