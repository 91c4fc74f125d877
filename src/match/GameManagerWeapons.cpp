// The match's record of the weapon in hand, kept in step with whatever put it there: the
// manager's own weapon change, the inventory's slot keys, a drop or a pickup.
#include <initializer_list>

#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
bool ShownObject(const sv::Ref<sv::SceneObject>& obj) {
    const sv::SceneObject* o = obj.get();
    return o && o->activeSelf();
}

bool Armed(const sv::SceneObject& gun) {
    const auto* r = gun.Get<WeaponReloadSystem>();
    return !r || r->bulletCount > 0 || r->clipCount > 0;
}
}  // namespace

PlayerInventory* GameManager::Inventory() const {
    // Looked up once: the record is kept every frame.
    if (!inventory_)
        if (sv::Transform* p = Player.get()) inventory_ = p->object().GetInChildren<PlayerInventory>(true);
    return inventory_.get();
}

int GameManager::GunIndexOf(const sv::SceneObject* gun) const {
    if (!gun) return -1;
    for (size_t i = 0; i < Guns.size(); ++i)
        if (Guns[i].get() == gun) return static_cast<int>(i);
    return -1;
}

int GameManager::WeaponInHandIndex() const {
    for (size_t i = 0; i < Guns.size(); ++i) {
        const sv::SceneObject* g = Guns[i].get();
        if (g && g != Gernade.get() && g->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}

bool GameManager::StillCarried(int index, int inHand) const {
    if (index < 0 || index >= static_cast<int>(Guns.size())) return false;
    if (index == inHand) return true;
    const PlayerInventory* inv = Inventory();
    // Without slots the match alone switches weapons and nothing is ever thrown away.
    if (!inv || inv->inventoryGroups.empty()) return true;
    const sv::SceneObject* g = Guns[static_cast<size_t>(index)].get();
    const auto* ident = g ? g->Get<WeaponIdentifier>() : nullptr;
    return ident && inv->Holds(ident->weapon);
}

std::vector<int> GameManager::CarriedGunsForReArm() const {
    std::vector<int> order;
    const PlayerInventory* inv = Inventory();
    if (!inv) return order;
    // The loadout's secondary first, then the primary, then the pistol, as the weapon panel
    // re-arms: the slots in reverse.
    std::vector<const WeaponCompartment*> slots;
    for (const InventoryGroup& group : inv->inventoryGroups)
        for (const WeaponCompartment& slot : group.weaponCompartment) slots.push_back(&slot);
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        const WeaponPtr& w = (*it)->weapon;
        if (!w) continue;
        const sv::Transform* obj = inv->GetWeapon(w->id);
        const int i = GunIndexOf(obj ? &obj->object() : nullptr);
        if (i >= 0) order.push_back(i);
    }
    return order;
}

void GameManager::FollowWeaponInHand() {
    // Mid-throw the hand holds the grenade: the record keeps the weapon the throw gives back.
    if (levelFinished || ShownObject(Gernade)) return;
    const int inHand = WeaponInHandIndex();
    if (inHand >= 0) {
        droppedWeaponIndex = inHand;
        preActivatedGunNum = inHand;
        // A picked-up weapon is lent: the loadout weapon to return to stays on record.
        if (!isScarPickedUp && !isCarbinPickedUp && !isAkPickedUp) orgActivedWeaponIndex = inHand;
    }
    // A weapon thrown away is nobody's to drop at death or to give back.
    if (!StillCarried(droppedWeaponIndex, inHand)) droppedWeaponIndex = -1;
    if (!StillCarried(preActivatedGunNum, inHand)) preActivatedGunNum = -1;
    if (!StillCarried(orgActivedWeaponIndex, inHand)) {
        orgActivedWeaponIndex = -1;
        for (int i : CarriedGunsForReArm())
            if (const sv::SceneObject* g = Guns[static_cast<size_t>(i)].get(); g && Armed(*g)) {
                orgActivedWeaponIndex = i;
                break;
            }
    }
    ReArmWhenSpent(inHand);
}

void GameManager::ReArmWhenSpent(int inHand) {
    if (inHand < 0 || isScarPickedUp || isCarbinPickedUp || isAkPickedUp) return;
    const sv::SceneObject* held = Guns[static_cast<size_t>(inHand)].get();
    const auto* reload = held ? held->Get<WeaponReloadSystem>() : nullptr;
    if (!reload || reload->bulletCount > 0 || reload->clipCount > 0 || reload->isReloading) return;
    // A change already under way finishes first.
    if (sv::engine().routines.IsRunning(selectRoutine_)) return;
    if (const PlayerInventory* inv = Inventory(); inv && inv->isSelect) return;
    for (int i : CarriedGunsForReArm()) {
        if (i == inHand) continue;
        const sv::SceneObject* g = Guns[static_cast<size_t>(i)].get();
        if (!g || !Armed(*g)) continue;
        SelectGun(i);
        return;
    }
}
