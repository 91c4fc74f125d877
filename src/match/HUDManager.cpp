/*
 * Copies the player's health, ammunition and weapon name onto text, bar and image objects given by
 * the scene. OnStart takes the health and inventory components from the player and draws once;
 * after that OnFrame drives Refresh by counting frames. ShowMessage and HideMessage work apart
 * from this, on the message panel.
 */
#include "match/HUDManager.hpp"

#include <algorithm>
#include <cmath>

#include "match/MatchPlatform.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/Weapon.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
// Writes only when the text would change.
void Write(sv::SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->Get<sv::Text>(); t && t->text() != text) t->SetText(text);
}
}  // namespace

// The rounded value is what gets tested, so 0.4 gives a bare "%" just as 0 does, while 62.5 gives
// "63%".
std::string HUDManager::HealthPercentText(float p) {
    const long whole = std::lround(p);
    return (whole == 0 ? std::string() : std::to_string(whole)) + "%";
}

// Both limits belong to the higher band: 0.65 gives 0 and 0.3 gives 1. The result indexes
// healthColors, so it must stay within 0 to 2.
int HUDManager::HealthColorIndex(float fill) {
    if (fill >= 0.65f) return 0;
    if (fill >= 0.3f) return 1;
    return 2;
}

void HUDManager::OnCreate() {
    Expose("ShowMessage", &HUDManager::ShowMessage);
    Expose("HideMessage", &HUDManager::HideMessage);
}

void HUDManager::ShowMessage(const std::string& text) {
    if (sv::SceneObject* r = root.get()) {
        r->SetActive(true);
        SetText(message.get(), text);
    }
}

void HUDManager::HideMessage() {
    if (sv::SceneObject* r = root.get()) r->SetActive(false);
    SetText(message.get(), "");
}

void HUDManager::OnStart() {
    if (sv::Transform* p = player.get()) {
        health = p->object().Get<PlayerHealth>();
        inventory = p->object().Get<PlayerInventory>();
    }
    // The displays are right from the first frame, not only from the tenth.
    lastHealth = -1;
    // With lastHealth at -1, a player who starts at 0 health still counts as changed and gets
    // drawn.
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
    // 1. Health.
    if (const PlayerHealth* h = health.get(); h && h->health != lastHealth) {
        // A body past dead reads as none left, not as a negative share.
        const float p =
            h->maxHealth != 0
                ? std::max(0.0f, 100.0f / static_cast<float>(h->maxHealth) * static_cast<float>(h->health))
                : 0.0f;
        // 60 of 150 health gives p = 40: the text reads "40%", the bar and image take 0.4, and the
        // colour index is 1.
        Write(healthCount.get(), HealthPercentText(p));
        if (auto* bar = healthSlider.get()) bar->SetSize(p / 100.0f);
        if (auto* fill = HealthBar.get()) {
            fill->SetFillAmount(p / 100.0f);
            fill->color = healthColors[static_cast<size_t>(HealthColorIndex(p / 100.0f))];
        }
        lastHealth = h->health;
    }
    // 2.
    const PlayerInventory* inv = inventory.get();
    sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
    // With no weapon in hand the ammunition and name texts keep what they last showed.
    if (!weapon) return;
    // 3. Ammunition of the weapon in hand.
    if (const auto* reload = weapon->object().Get<WeaponReloadSystem>()) {
        Write(bulletCount.get(), std::to_string(reload->bulletCount));
        Write(clipCount.get(), std::to_string(reload->clipCount));
    }
    // 4. Its name.
    if (const auto* id = weapon->object().Get<WeaponIdentifier>(); id && id->weapon)
        Write(weaponName.get(), id->weapon->displayName);
}
