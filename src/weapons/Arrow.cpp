/*
 * Turns the first valid contact of a bolt into sticking, damage and feedback. OnContactBegin
 * filters out the shooter's own colliders, fixes the bolt to what it struck, then looks for a
 * squad hit box; with one whose owner is unprotected, the collider's tag goes through Zone to pick
 * damage, push and the floating number. The crosshair found in OnCreate, the game manager and the
 * floating points are each tested before use, so a scene lacking them still gets the damage.
 */
#include "weapons/Arrow.hpp"

#include "match/Crosshair.hpp"
#include "match/FloatingPoints.hpp"
#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/HitBox.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderer.hpp"
#include "weapons/FastProjectile.hpp"

namespace {

struct BoltZone {
    float amount;
    float push;
    int shown;
    const char* colour;
};

// Returns false and leaves out untouched for an unknown tag, and the caller then applies no
// damage. With the default damage of 50, Head gives 95, Chest 50, Upper 40 and Lower 35.
bool Zone(const std::string& tag, int d, BoltZone& out) {
    if (tag == "Head")
        out = {static_cast<float>(d + 45), 20, d + 45, "Red"};
    else if (tag == "Chest")
        out = {static_cast<float>(d), 2, d, "Orange"};
    else if (tag == "Upper")
        out = {static_cast<float>(d == 100 ? d : d - 10), 2, d - 10, "White"};
    else if (tag == "Lower")
        out = {static_cast<float>(d == 100 ? d : d - 15), d == 100 ? 20.0f : 2.0f, d - 15, "White"};
    else
        return false;
    return true;
}

}  // namespace

void arrow::OnCreate() {
    // The HUD's crosshair sits at a fixed place under the canvas manager.
    if (sv::SceneObject* canvas = sv::engine().world.Find("Canvas Manager"))
        if (sv::Transform* first = canvas->transform().GetChild(0))
            if (sv::Transform* second = first->GetChild(1)) crosshair = second->object().Get<Crosshair>();
}

void arrow::OnContactBegin(const sv::Contact& contact) {
    sv::Collider* other = contact.collider();
    // The count is tested here because GetContact(0) below needs at least one point.
    if (landed_ || !other || contact.contactCount() == 0 || FastProjectile::IsShooters(object(), other))
        return;
    const sv::ContactPoint& at = contact.GetContact(0);
    sv::Transform& root = other->transform().root();
    sv::Rigidbody* body = Get<sv::Rigidbody>();
    if (!root.object().HasTag("Player")) {
        // It sticks: it rides along with what it hit and stops flying.
        landed_ = true;
        transform().SetParent(&other->transform(), true);
        transform().SetPosition(at.point);
        if (body) {
            body->SetVelocity(sv::Vector3(0));
            body->SetAngularVelocity(sv::Vector3(0));
            body->SetKinematic(true);
        }
    }
    if (root.object().HasTag("Enmey"))
        for (auto* r : GetAllInChildren<sv::Renderer>(true)) r->SetEnabled(false);
    auto* box = other->object().Get<sv::squad::HitBox>();
    if (!box || box->ownerProtected()) return;
    if (!other->object().HasTag("AIBox")) {
        FloatingPoints* floating = FloatingPoints::instance.get();
        if (floating && floating->EnemyBloodFx.valid())
            sv::Spawn(floating->EnemyBloodFx, other->transform().position(), root.rotation(), &root);
        BoltZone zone{};
        // Health is read before the damage, so a soldier already at zero takes no further hit and
        // cannot score a second head shot.
        if (box->ownerHealth() > 0 && Zone(other->object().tag(), damage, zone)) {
            if (Crosshair* c = crosshair.get()) c->PlayCrossHairDiagonal();
            box->ApplyDamage(zone.amount, zone.push, transform().forward(), true);
            GameManager* gm = GameManager::instance.get();
            // Health is read again after ApplyDamage: at or below zero now means this very bolt
            // killed.
            if (other->object().HasTag("Head") && box->ownerHealth() <= 0 && gm) {
                ++gm->headShots;
                if (gm->headShotPrefab.valid()) {
                    sv::Transform* hud = gm->hudManager ? &gm->hudManager->transform() : nullptr;
                    sv::SceneObject& popup = sv::Spawn(gm->headShotPrefab, gm->headShotPrefab.position,
                                                       gm->headShotPrefab.rotation, hud);
                    popup.transform().SetLocalPosition({0, -110, 0});
                }
                gm->PlaySfx(1);
            }
            if ((floating = FloatingPoints::instance.get())) floating->FloatPoints(zone.shown, zone.colour);
        }
    }
    // Removing the body ends the physics at once, while the object itself stays for five more
    // seconds.
    if (body) sv::Destroy(*body);
    sv::Destroy(object(), 5.0f);
}
