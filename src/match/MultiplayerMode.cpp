#include "match/MultiplayerMode.hpp"

void MultiplayerMode::UpdatePlayerKills(bool isGreenKill, bool KilledByPlayer) {
    if (!IshouldFunction) return;
    if (isGreenKill) {
        ++redKills;
    } else {
        ++greenKills;
        if (KilledByPlayer) ++playerKills;
    }
}
