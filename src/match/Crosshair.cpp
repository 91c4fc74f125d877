/*
 * Moves four crosshair pieces toward per-state targets and runs the hit marker. OnStart derives
 * the targets from the pieces' starting positions; each frame OnFrame fades the marker, finds the
 * weapon's components and passes the animation state to Handle, which triggers the marker and
 * moves the pieces. The up piece's colour is shared state: weapons set it, and Handle reads red as
 * a hit.
 */
#include "match/Crosshair.hpp"

#include <algorithm>
#include <utility>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/ui/Graphic.hpp"
#include "player/PlayerInventory.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

void Crosshair::OnCreate() {
    // The order must match that of pieces: up, down, left, right. Entries past the fourth are
    // ignored, and an image already set is kept.
    sv::Ref<sv::Image>* slots[] = {&up, &down, &left, &right};
    for (size_t i = 0; i < pieces.size() && i < 4; ++i)
        if (!*slots[i])
            if (sv::SceneObject* o = pieces[i].get()) *slots[i] = o->Get<sv::Image>();
}

void Crosshair::ShowPieces(bool shown) {
    for (auto* piece : {up.get(), down.get(), left.get(), right.get()})
        if (piece) piece->object().SetActive(shown);
}

void Crosshair::ActiveCrossHair() {
    active = true;
    ShowPieces(true);
}

void Crosshair::DeActiveCrossHair() {
    active = false;
    ShowPieces(false);
}

// Leaves the active flag as it was, unlike the two methods above.
void Crosshair::SetActive(bool shown) {
    ShowPieces(shown);
}

void Crosshair::SetColor(const sv::Color& color) {
    for (auto* piece : {up.get(), down.get(), left.get(), right.get()})
        if (piece) piece->color = color;
}

// The up piece stands for all four, since SetColor paints them alike; without it the answer is
// greenColor.
sv::Color Crosshair::CurrentColor() const {
    const sv::Image* piece = up.get();
    return piece ? piece->color : greenColor;
}

// Both references are cleared first, so empty hands do not keep the components of the previous
// weapon.
void Crosshair::ActiveWeapon() {
    weaponAnimationSystem = nullptr;
    weaponReloadSystem = nullptr;
    PlayerInventory* inv = inventory.get();
    sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
    if (!weapon) return;
    weaponAnimationSystem = weapon->object().Get<WeaponAnimationSystem>();
    weaponReloadSystem = weapon->object().Get<WeaponReloadSystem>();
}

void Crosshair::PlayCrossHairDiagonal() {
    if (auto* a = CHDiagonalAnimator.get()) a->Play("CrossHairDiagonalAnim", -1, 0.0f);
    if (sv::SceneObject* m = hitMarker.get()) {
        // A further hit during the fade starts the full time again.
        markerLeft_ = hitMarkerSeconds;
        m->SetActive(true);
    }
}

// Each target is a piece's starting offset from the centre times the state's force: a piece at
// height 12 with force 2 goes to 24. This has to read the positions before Handle moves anything,
// or the offsets would already include an opening. The entries stay parallel to crosshairParam by
// index.
void Crosshair::OnStart() {
    crosshairVectors.clear();
    auto at = [](const sv::Ref<sv::Image>& piece) {
        const sv::Image* p = piece.get();
        return p ? p->transform().localPosition() : sv::Vector3(0);
    };
    for (const CrosshairParam& param : crosshairParam)
        crosshairVectors.push_back(
            {at(up) * param.force, at(down) * param.force, at(left) * param.force, at(right) * param.force});
    if (auto* m = hitMarker.get()) m->SetActive(false);
}

// Gives a factor for the targets: with the default openings, 1.8 running, 1.35 walking, 1 standing
// or without a controller. Running is tested first, so it wins if both are reported.
float Crosshair::MovementOpening() const {
    const PlayerInventory* inv = inventory.get();
    const auto* fps = inv ? inv->object().Get<sv::FirstPersonController>() : nullptr;
    if (!fps) return 1.0f;
    if (fps->isRunning()) return 1.0f + runOpening;
    if (fps->isWalking()) return 1.0f + walkOpening;
    return 1.0f;
}

void Crosshair::OnFrame() {
    // The marker fades on real time: it stays readable while the game is paused for a moment.
    if (markerLeft_ > 0) {
        markerLeft_ -= sv::Time().RealFrameTime();
        if (sv::SceneObject* m = hitMarker.get()) {
            if (markerLeft_ <= 0) m->SetActive(false);
            // Opacity is the share of time left: 0.09 s of 0.18 s gives 0.5. The lower bound on
            // the divisor avoids dividing by zero when hitMarkerSeconds is 0, and the clamp takes
            // care of the last step below zero.
            for (auto* img : m->GetAllInChildren<sv::Image>())
                img->color.a = std::clamp(markerLeft_ / std::max(hitMarkerSeconds, 0.01f), 0.0f, 1.0f);
        }
    }
    if (sv::Transform* p = parent.get()) p->SetLocalRotation(sv::math::kIdentity);
    PlayerInventory* inv = inventory.get();
    sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
    if (!weapon) return;
    // While isSelect is set, the cached animation system is dropped and fetched again each frame,
    // so it follows the weapon now in hand.
    if (inv->isSelect) weaponAnimationSystem = nullptr;
    if (!weaponAnimationSystem) weaponAnimationSystem = weapon->object().Get<WeaponAnimationSystem>();
    if (!weaponReloadSystem) weaponReloadSystem = weapon->object().Get<WeaponReloadSystem>();
    if (weaponAnimationSystem && weaponReloadSystem) Handle(weaponAnimationSystem->ActiveState());
}

// The state must equal a CrosshairParam's state exactly for the pieces to move; with no match they
// stay where they are.
void Crosshair::Handle(const std::string& state) {
    WeaponAnimationSystem* anim = weaponAnimationSystem.get();
    WeaponReloadSystem* reload = weaponReloadSystem.get();
    PlayerInventory* inv = inventory.get();
    sv::Transform* weapon = inv ? inv->GetActiveWeapon() : nullptr;
    if (!anim || !reload || !weapon) return;
    const std::string& name = weapon->object().name();
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    auto shown = [](const sv::Ref<sv::SceneObject>& o) { return o.get() && o->activeSelf(); };
    // 1. Hit marker while firing on an enemy.
    if (state == "Fire" && !has("CrossBow") && up && up->color == redColor && !shown(sniper) &&
        !shown(launcher) && !shown(gernade) && !reload->BulletsIsEmpty() && !reload->isReloading &&
        anim->isReady) {
        // Other weapons renew the marker on each frame that passes the test. These three wait for
        // shouldCrossPlay, which is cleared below so that one setting of it gives one marker. The
        // name parts are matched by case and exactly as spelled here.
        if (!has("Shotgun") && !has("snniper") && !has("Revolver")) {
            PlayCrossHairDiagonal();
        } else if (anim->shouldCrossPlay) {
            PlayCrossHairDiagonal();
            anim->shouldCrossPlay = false;
        }
    }
    // 2. Spread toward the state's targets.
    const float dt = sv::Time().FrameTime();
    // Movement and weapon spread multiply: walking at 1.35 with a spread of 2 opens the pieces to
    // 2.7 times their target.
    const float open = MovementOpening() * spread_;
    for (size_t i = 0; i < crosshairParam.size() && i < crosshairVectors.size(); ++i) {
        if (crosshairParam[i].state != state) continue;
        // The speed is distance per second: 100 over a 0.016 s frame allows 1.6.
        const float step = dt * crosshairParam[i].speed;
        const CrosshairVectors& v = crosshairVectors[i];
        const std::pair<sv::Image*, sv::Vector3> moves[] = {{up.get(), v.up * open},
                                                            {down.get(), v.down * open},
                                                            {left.get(), v.left * open},
                                                            {right.get(), v.right * open}};
        for (const auto& [piece, target] : moves) {
            if (!piece) continue;
            sv::Transform& t = piece->transform();
            const sv::Vector3 d = target - t.localPosition();
            const float len = glm::length(d);
            // Within one step the piece lands on the target itself, so it cannot overshoot and a
            // zero length is never divided by. Otherwise it covers a fraction: 10 away with a step
            // of 1.6, it moves 16% of the way.
            t.SetLocalPosition(len <= step || len == 0 ? target : t.localPosition() + d * (step / len));
        }
        // Exact comparison works because the last step assigns the target itself. Until the up
        // piece arrives, lastState keeps the earlier state.
        if (up && up->transform().localPosition() == v.up * open) lastState = state;
    }
}
