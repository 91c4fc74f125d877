/*
 * Keeps the player's weapons in keyed slots by group and carries the choice over to the camera's
 * children tagged "Weapon". Key presses and SelectWeapon start a timed routine that ends in
 * ActivateWeapon, while dropping or replacing changes the slot at once and leaves hiding the model
 * and throwing the pickup to OnElementDrop. Slots and scene objects meet only through the weapon's
 * id. The weapon in hand is not stored: it is read back from the active child.
 */
#include "player/PlayerInventory.hpp"

#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/UInput.hpp"

namespace {

// Equal ids are enough, so a separate record of the same weapon still finds its slot. Null matches
// nothing, not even another null, so an empty slot is not taken for a weapon.
bool Same(const WeaponPtr& a, const WeaponPtr& b) {
    return a && b && (a == b || a->id == b->id);
}

// Null when the child has no identifier or the identifier has no weapon; callers test before
// reading through it. The string belongs to the weapon record.
const std::string* IdOf(const sv::Transform& child) {
    const auto* ident = child.object().Get<WeaponIdentifier>();
    return ident && ident->weapon ? &ident->weapon->id : nullptr;
}

}  // namespace

template <class F>
void PlayerInventory::ForEachWeaponChild(F f) const {
    sv::Transform* cam = fpsCamera.get();
    if (!cam) return;
    // A copy: activating a weapon may run code that reorders the camera's children.
    const std::vector<sv::Transform*> children = cam->children();
    for (sv::Transform* child : children)
        if (child->object().HasTag("Weapon")) f(*child);
}

void PlayerInventory::OnFrame() {
    // Without groups (the match switches weapons itself) neither keys nor drops change a slot.
    if (inventoryGroups.empty()) return;
    sv::InputSystem& in = sv::Input();
    if (in.anyKeyDown()) {
        for (const InventoryGroup& group : inventoryGroups)
            for (const WeaponCompartment& slot : group.weaponCompartment)
                if (slot.weapon && slot.key != sv::KeyCode::None && in.GetKeyDown(slot.key))
                    StartRoutine(OnSelectWeapon(slot.weapon));
    }
    if (UInput::GetButtonDown("DropWeapon"))
        if (WeaponPtr held = ActiveWeaponRecord()) DropWeapon(held);
}

sv::Transform* PlayerInventory::GetActiveWeapon() const {
    sv::Transform* found = nullptr;
    ForEachWeaponChild([&](sv::Transform& child) {
        if (!found && child.object().activeSelf()) found = &child;
    });
    return found;
}

// Null when no weapon child is active, or when the active one carries no weapon record.
WeaponPtr PlayerInventory::ActiveWeaponRecord() const {
    sv::Transform* held = GetActiveWeapon();
    const auto* ident = held ? held->object().Get<WeaponIdentifier>() : nullptr;
    return ident ? ident->weapon : nullptr;
}

// One pass both shows and hides. A child without an id is switched off too, and an id that no
// child carries leaves them all inactive.
void PlayerInventory::ActivateWeapon(const std::string& id) {
    ForEachWeaponChild([&](sv::Transform& child) {
        const std::string* own = IdOf(child);
        child.object().SetActive(own && *own == id);
    });
}

void PlayerInventory::DeactivateWeapon(const std::string& id) {
    ForEachWeaponChild([&](sv::Transform& child) {
        const std::string* own = IdOf(child);
        if (own && *own == id) child.object().SetActive(false);
    });
}

void PlayerInventory::DeactivateAllWeapons() {
    ForEachWeaponChild([](sv::Transform& child) { child.object().SetActive(false); });
}

// Inactive children are searched as well. The walk cannot stop early, so the test on found keeps
// the first match.
sv::Transform* PlayerInventory::GetWeapon(const std::string& id) const {
    sv::Transform* found = nullptr;
    ForEachWeaponChild([&](sv::Transform& child) {
        const std::string* own = IdOf(child);
        if (!found && own && *own == id) found = &child;
    });
    return found;
}

// The index counts all of the camera's children, tagged or not, so it is not a slot number. With
// three children 0 to 2 are valid; -1 and 3 give null.
sv::Transform* PlayerInventory::GetWeapon(int index) const {
    sv::Transform* cam = fpsCamera.get();
    if (!cam || index < 0 || index >= cam->childCount()) return nullptr;
    return cam->GetChild(index);
}

bool PlayerInventory::Holds(const WeaponPtr& weapon) const {
    for (const InventoryGroup& group : inventoryGroups)
        for (const WeaponCompartment& slot : group.weaponCompartment)
            if (Same(slot.weapon, weapon)) return true;
    return false;
}

void PlayerInventory::SelectWeapon(const WeaponPtr& weapon) {
    if (weapon) StartRoutine(OnSelectWeapon(weapon));
}

// Needs a non-null weapon. It is taken by value because the slot may be emptied during the waits.
// The flag is up from 0 to 0.1 s and the model changes at 0.3 s.
sv::Routine PlayerInventory::OnSelectWeapon(WeaponPtr weapon) {
    isSelect = true;
    co_await sv::Seconds(0.1);
    isSelect = false;
    co_await sv::Seconds(0.2);
    ActivateWeapon(weapon->id);
}

void PlayerInventory::DeactivateActiveWeapon() {
    StartRoutine(DeactivateActiveWeaponHandler());
}

sv::Routine PlayerInventory::DeactivateActiveWeaponHandler() {
    isSelect = true;
    co_await sv::Seconds(0.3);
    ForEachWeaponChild([](sv::Transform& child) {
        if (child.object().activeSelf()) child.object().SetActive(false);
    });
}

void PlayerInventory::DropWeapon(const WeaponPtr& weapon) {
    if (!weapon) return;
    for (InventoryGroup& group : inventoryGroups) {
        if (group.name != weapon->group) continue;
        for (WeaponCompartment& slot : group.weaponCompartment) {
            if (!Same(slot.weapon, weapon)) continue;
            // Emptied before the routine starts, so Holds stops finding the weapon here although
            // its model stays visible for another 0.3 s.
            slot.weapon = nullptr;  // the slot keeps its key
            StartRoutine(OnElementDrop(weapon));
            return;
        }
        return;  // only the first group of that name is searched
    }
}

sv::Routine PlayerInventory::OnElementDrop(WeaponPtr weapon) {
    isSelect = true;
    co_await sv::Seconds(0.3);
    if (sv::Transform* obj = GetWeapon(weapon->id)) obj->object().SetActive(false);
    sv::Transform* cam = fpsCamera.get();
    // The camera is looked up only after the wait, as it may have gone meanwhile. A weapon without
    // a drop object is merely hidden.
    if (!cam || !weapon->drop.valid()) co_return;
    sv::SceneObject& thrown = sv::Spawn(weapon->drop, cam->position() + cam->forward(), sv::math::kIdentity);
    if (auto* body = thrown.Get<sv::Rigidbody>())
        body->ApplyForce(cam->forward() * 0.5f, sv::ForceKind::Impulse);
}

// A free slot is taken first. In a full group holding A and B, adding C with A in hand gives C and
// B and throws A; with another group's weapon in hand it gives A and C and throws B. With nothing
// in hand a full group refuses the weapon. The added weapon is not activated here.
void PlayerInventory::AddWeapon(const WeaponPtr& weapon) {
    if (!weapon) return;
    for (InventoryGroup& group : inventoryGroups) {
        if (group.name != weapon->group) continue;
        for (WeaponCompartment& slot : group.weaponCompartment) {
            if (slot.weapon) continue;
            slot.weapon = weapon;
            return;
        }
        // The group is full: something must make room.
        const WeaponPtr held = ActiveWeaponRecord();
        if (!held) return;
        if (held->group == group.name) {
            for (WeaponCompartment& slot : group.weaponCompartment) {
                if (!Same(slot.weapon, held)) continue;
                slot.weapon = weapon;
                StartRoutine(OnElementDrop(held));
                return;
            }
            continue;  // not in this group after all: the next group of the same name
        }
        // The weapon in hand is of another group: the group's last weapon makes room, and it
        // is that weapon that is thrown out (the one in hand keeps its own slot).
        if (group.weaponCompartment.empty()) return;
        WeaponCompartment& last = group.weaponCompartment.back();
        // Saved before the slot is overwritten, or the new weapon would be the one thrown out.
        const WeaponPtr replaced = last.weapon;
        last.weapon = weapon;
        if (replaced) StartRoutine(OnElementDrop(replaced));
        return;
    }
}
