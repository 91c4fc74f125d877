// What the player uses and collects in a match: grenades, medkits, the peek arrows, the crouch
// indicator, coin pickups and the supply crate's reward.
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "match/MatchPlatform.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RefSteps.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::Shown;
void Float(const std::string& text, int style) {
    if (auto* f = FloatingPoints::instance.get()) f->floatingPickupTexts(text, style);
}
// The count text of the grenade or medkit button is its second child.
void WriteCount(const sv::Ref<sv::SceneObject>& button, int count) {
    // A missing button or child ends quietly here; callers save the new stock first, so only the
    // display is skipped.
    sv::SceneObject* b = button.get();
    sv::Transform* t = b ? b->transform().GetChild(1) : nullptr;
    if (t) SetText(&t->object(), std::to_string(count));
}
}  // namespace

// The refusals run in order, empty bag, missing or fallen player, full health, and nothing is
// spent until all of them have passed.
void GameManager::UseMedKit() {
    auto& prefs = sv::Preferences();
    const int stock = prefs.GetInt(key::TotalMedkits);
    sv::Transform* player = Player.get();
    PlayerHealth* health = player ? player->object().Get<PlayerHealth>() : nullptr;
    if (stock <= 0) {
        Float(" No Medkits", 3);
        return;
    }
    // A fallen player is not brought back: the medkit stays in the bag and the match stays lost.
    if (!health || health->health < 1) return;
    if (health->health >= 100) {
        Float(" Health is Full", 3);
        return;
    }
    prefs.SetInt(key::TotalMedkits, stock - 1);
    WriteCount(MedkitBtn, stock - 1);
    // Health is capped at 100: 40 becomes 65, while 90 would reach 115 and stops at 100. The
    // medkit costs one either way.
    health->health = std::min(health->health + 25, 100);
    ++UsedMedkits;
    // The effect takes x and z from the player, with 0.3 added to z whichever way the player
    // faces, but its height from the prefab.
    if (boostUpParticle.valid()) {
        const sv::Vector3 at = player->position();
        sv::Spawn(boostUpParticle, {at.x, boostUpParticle.position.y, at.z + 0.3f}, boostUpParticle.rotation,
                  player);
    }
}

// A throw needs both the saved stock and a round in the grenade weapon itself. The stock is paid
// here, before the routine has shown the grenade, so every refusal has to come before that point.
void GameManager::throwGernade() {
    auto& prefs = sv::Preferences();
    const int stock = prefs.GetInt(key::TotalGrenades);
    if (stock <= 0) {
        Float(" No Grenades", 4);
        return;
    }
    sv::SceneObject* grenade = Gernade.get();
    WeaponReloadSystem* loaded = grenade ? grenade->Get<WeaponReloadSystem>() : nullptr;
    PlayerInventory* inv = Inventory();
    // The grenade weapon's own count was filled at the start: crate grenades wait for the next match.
    if (!loaded || loaded->BulletsIsEmpty() || lockGrenade || (inv && inv->isSelect)) return;
    prefs.SetInt(key::TotalGrenades, stock - 1);
    WriteCount(GrenadeBtn, stock - 1);
    fireBomb = true;
    ++UsedGrenades;
    StartRoutine(GrenadeThrow());
}

// Puts the gun away and brings the grenade out after a short wait. While isSelect is up,
// throwGernade turns away a second press and ReArmWhenSpent starts no weapon change; after the
// wait lockGrenade takes over the first of these jobs.
sv::Routine GameManager::GrenadeThrow() {
    // Held as a Ref because the routine sleeps below: the inventory is tested again after the wait
    // instead of being used through an old pointer.
    sv::Ref<PlayerInventory> inv(Inventory());
    if (inv) inv->isSelect = true;
    co_await sv::Seconds(0.1);
    if (inv) inv->isSelect = false;
    for (size_t i = 0; i < Guns.size(); ++i) {
        if (!Shown(Guns[i])) continue;
        // Remembers the gun to give back. If no gun is shown, the earlier index stays.
        preActivatedGunNum = static_cast<int>(i);
        Guns[i]->SetActive(false);
    }
    lockGrenade = true;
    if (sv::SceneObject* g = Gernade.get()) {
        // Once the grenade is shown, FollowWeaponInHand returns early and leaves the index
        // recorded above alone.
        g->SetActive(true);
        if (auto* attack = g->Get<WeaponAttackSystem>()) attack->ThrowGernadeUsingCutomButton();
    }
}

void GameManager::PeekRight() {
    if (sv::Transform* p = Player.get())
        if (auto* fps = p->object().Get<sv::FirstPersonController>()) fps->PeekRightToggle();
    // The highlight follows peekRightBtnDown, not the controller's answer. The other arrow is
    // reset each time, so the two are not left lit together.
    if (auto* r = rightPeekArrow.get()) r->color = peekRightBtnDown ? peekArrowClicked : peekArrowNormal;
    if (auto* l = leftPeekArrow.get()) l->color = peekArrowNormal;
}

void GameManager::PeekLeft() {
    if (sv::Transform* p = Player.get())
        if (auto* fps = p->object().Get<sv::FirstPersonController>()) fps->PeekLeftToggle();
    if (auto* l = leftPeekArrow.get()) l->color = peekLeftBtnDown ? peekArrowClicked : peekArrowNormal;
    if (auto* r = rightPeekArrow.get()) r->color = peekArrowNormal;
}

// True shows sprite 0 and enables the player's capsule, false shows sprite 1 and disables it.
// crouchSprites must hold both entries, as they are indexed without a check.
void GameManager::SetCrouchParamters(bool val) {
    sv::Image* button = CrouhBtn.get();
    sv::Transform* p = Player.get();
    if (val) {
        if (button) button->sprite = crouchSprites[0];
        if (p) SetPlayerCapsuleEnabled(p->object(), true);
    } else {
        if (p) SetPlayerCapsuleEnabled(p->object(), false);
        if (button) button->sprite = crouchSprites[1];
    }
}

void GameManager::CashPickupUpdate() {
    ++cashPickUps;
    // Only these two modes pay on the spot, so three pickups add 900 to the saved cash. In other
    // modes just the counter moves.
    if (multiplayerMode || endlessMode) {
        auto& prefs = sv::Preferences();
        prefs.SetInt(key::Cash, prefs.GetInt(key::Cash) + 300);
    }
}

// An unknown name plays nothing, and so does a medkit or ammo pick that yields no clip.
void GameManager::PlayPickupSound(const std::string& soundName) {
    if (soundName == "Money") {
        audio::PlayOnce(AS.get(), CoinSound);
    } else if (soundName == "MedKit") {
        if (const Clip* c = sv::Rng().PickFrom(MedKitSound)) audio::PlayOnce(AS.get(), *c);
    } else if (soundName == "Ammo") {
        if (const Clip* c = sv::Rng().PickFrom(AmmoSound)) audio::PlayOnce(AS.get(), *c);
    }
}

// Sets time running at normal speed, pays the reward into the saved stock and closes the panel.
void GameManager::CollectReward(int num, int value) {
    sv::Time().SetTimeScale(1);
    auto& prefs = sv::Preferences();
    // 4 means medkits, 3 means cash and any other number means grenades, so a new reward kind
    // needs its own case here.
    const std::string_view k = num == 4 ? key::TotalMedkits : (num == 3 ? key::Cash : key::TotalGrenades);
    prefs.SetInt(k, prefs.GetInt(k) + value);
    // Both counts are read back after the payment, so whichever stock grew is shown with its new
    // value.
    WriteCount(GrenadeBtn, prefs.GetInt(key::TotalGrenades));
    WriteCount(MedkitBtn, prefs.GetInt(key::TotalMedkits));
    Show(RewardPanel, false);
}
