/*
 * Puts the mark on an enemy and trades its counted flag for one step down of the match's count.
 */
#include "enemies/LiveEnemy.hpp"

#include "match/GameManager.hpp"

namespace enemies {

void MarkLiveEnemy(sv::SceneObject& enemy) {
    // Marking twice keeps the first mark, and with it a flag already cleared.
    if (!enemy.Get<LiveEnemy>()) enemy.AddComponent<LiveEnemy>();
}

bool ReleaseLiveCount(sv::SceneObject& enemy) {
    LiveEnemy* mark = enemy.Get<LiveEnemy>();
    if (!mark) mark = enemy.GetInParent<LiveEnemy>();
    if (!mark || !mark->counted) return false;
    // Cleared before the manager is checked, so a release that finds no manager or a count of zero
    // uses up the mark too.
    mark->counted = false;
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->enemiesCount <= 0) return false;
    gm->enemiesCount -= 1;
    return true;
}

}  // namespace enemies
