/*
 * Looks for tagged weapon colliders around the player on each Handler call, shows the prompt for
 * the current candidate and moves it into the inventory on the button press. The candidate and its
 * distance are kept between calls. Without a player from Init, Handler does nothing.
 */
#include "player/PickupWeapon.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerInventory.hpp"
#include "player/UInput.hpp"

void PickupWeapon::Init(sv::Transform* p, PlayerInventory* inv) {
    player = p;
    inventory = inv;
    lastDistance = radius;
}

void PickupWeapon::ShowPrompt(bool shown, const std::string& text) {
    if (auto* p = panel.get()) p->SetActive(shown);
    if (auto* t = textMessage.get()) t->SetText(text);
}

void PickupWeapon::Handler() {
    sv::Transform* me = player.get();
    if (!me) return;
    const sv::Vector3 at = me->position();
    for (sv::Collider* c : sv::Physics::CollidersInSphere(at, radius)) {
        if (!c->object().HasTag("Weapon")) continue;
        // The collider may sit on a child of the object that carries the identifier.
        auto* ident = c->object().GetInParent<WeaponIdentifier>();
        if (!ident || !ident->weapon) continue;
        lastDistance = sv::math::Distance(c->transform().position(), at);
        weaponID = ident;
    }
    if (WeaponIdentifier* candidate = weaponID.get()) {
        const WeaponPtr weapon = candidate->weapon;
        ShowPrompt(true, prefixMessage + weapon->displayName);
        if (UInput::GetButtonDown("Action_1")) {
            PlayerInventory* inv = inventory.get();
            if (inv) inv->AddWeapon(weapon);
            // Only what the inventory took leaves the world (a full group with nothing in
            // hand, or a scene without groups, takes nothing).
            if (inv && inv->Holds(weapon)) {
                inv->SelectWeapon(weapon);
                if (destroyOnPickUp) sv::Destroy(candidate->object());
                // Cleared even when the object stays in the world, so the next call has to find it
                // afresh.
                weaponID = nullptr;
            }
            // Hides the prompt after a refusal too; the refused weapon stays the candidate while
            // in range, and the next call prompts for it again.
            ShowPrompt(false, "");
        }
    }
    if (lastDistance > radius) {
        ShowPrompt(false, "");
        weaponID = nullptr;
    }
}
