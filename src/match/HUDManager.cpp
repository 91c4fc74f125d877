#include "match/HUDManager.hpp"

#include <algorithm>
#include <cmath>

#include "match/MatchPlatform.hpp"
#include "player/PlayerHealth.hpp"

std::string HUDManager::HealthPercentText(float p) {
    const long whole = std::lround(p);
    return (whole == 0 ? std::string() : std::to_string(whole)) + "%";
}

void HUDManager::OnStart() {
    if (sv::Transform* p = player.get()) health = p->object().Get<PlayerHealth>();
    // The label is right from the first frame, not only from the tenth.
    Refresh();
}

void HUDManager::OnFrame() {
    frames += 1;
    if (frames > 9) {
        frames = 0;
        Refresh();
    }
}

void HUDManager::Refresh() {
    const PlayerHealth* h = health.get();
    if (!h || h->health == lastHealth) return;
    // A body past dead reads as none left, not as a negative share.
    const float p =
        h->maxHealth != 0
            ? std::max(0.0f, 100.0f / static_cast<float>(h->maxHealth) * static_cast<float>(h->health))
            : 0.0f;
    if (sv::SceneObject* t = healthCount.get()) SetText(t, HealthPercentText(p));
    lastHealth = h->health;
}
