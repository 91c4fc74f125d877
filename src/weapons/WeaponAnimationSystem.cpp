/*
 * Drives a weapon's animator and its named states from input, movement, ammunition and reloads,
 * and also handles sights, crosshair, sway and the moving cartridge models. OnCreate looks up the
 * parts and records the resting pose; OnFrame then runs a fixed series of steps, in which later
 * ones read the states and parameters that earlier ones wrote. The attack and reload systems are
 * shared both ways: their counters and flags are read here, and the reload request, zoom flag and
 * muzzle point are written back. Animation events end reloads, swap the twin guns and switch the
 * zoomed pose. OnDisabled undoes what a weapon may leave on shared objects when it is put away.
 */
#include "weapons/WeaponAnimationSystem.hpp"

#include <algorithm>
#include <cmath>

#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/RefSteps.hpp"
#include "player/PlayerInventory.hpp"
#include "player/UInput.hpp"
#include "weapons/Weapon.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace mk = weapons::marker;

namespace {

// The player's own object: the root, or the root's first child under an outer "MainObject".
sv::Transform* PlayerRoot(sv::Transform& t) {
    sv::Transform& root = t.root();
    if (root.object().HasTag("MainObject")) return root.GetChild(0);
    return &root;
}

using sv::Show;

template <class T>
void ShowComponent(const sv::Ref<T>& c, bool shown) {
    // Switches the whole object that carries the component, so the slider passed in by the callers
    // disappears together with its object.
    if (T* p = c.get()) p->object().SetActive(shown);
}

bool InAny(const sv::AnimStateView& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s.IsName(n)) return true;
    return false;
}

}  // namespace

void WeaponAnimationSystem::InitStates() {
    // The order must follow StateIndex, because the same number indexes the names and the flags.
    // SpreadSystem compares these strings with the state of its spread entries, so a renamed state
    // no longer matches entries that use the old name.
    stateName = {"Idle", "Walk", "Run",     "Fire",   "Sight", "Reload",
                 "Fall", "Jump", "TakeOut", "Crouch", "TakeUp"};
    stateValue.fill(false);
}

std::string WeaponAnimationSystem::ActiveState() const {
    // Fire is tested first because movement states have lower indexes and would hide it. Otherwise
    // the lowest index wins: with Walk and Sight both set, the answer is "Walk".
    if (stateValue[Fire]) return stateName[Fire];
    for (int i = 0; i < kStateCount; ++i)
        if (stateValue[static_cast<size_t>(i)]) return stateName[static_cast<size_t>(i)];
    return "No active state";
}

float WeaponAnimationSystem::MoveAmount() const {
    return sv::math::Clamp01(std::fabs(UInput::GetAxis("Vertical")) +
                             std::fabs(UInput::GetAxis("Horizontal")));
}

void WeaponAnimationSystem::OnCreate() {
    // The strings are the names under which events reach these methods. They must stay as the
    // animations spell them, even where a method is renamed.
    Expose("ShouldCrossPlayFalse", &WeaponAnimationSystem::ShouldCrossPlayFalse);
    Expose("StateValCheck", &WeaponAnimationSystem::StateValCheck);
    Expose("snniperZoom", &WeaponAnimationSystem::snniperZoom);
    Expose("PlaySniperFireAnimation", &WeaponAnimationSystem::PlaySniperFireAnimation);
    Expose("StopSniperFireAnimation", &WeaponAnimationSystem::StopSniperFireAnimation);
    Expose("FinishReloadAnimFunctionAniamtionScript",
           &WeaponAnimationSystem::FinishReloadAnimFunctionAniamtionScript);
    Expose("DoublePistolFire", &WeaponAnimationSystem::DoublePistolFire);
    Expose("ChangeSniperScopeZoom", &WeaponAnimationSystem::ChangeSniperScopeZoom);
    Expose("ActiveScopeCrossHair", &WeaponAnimationSystem::ActiveScopeCrossHair);
    Expose("DeActiveScopeCrossHair", &WeaponAnimationSystem::DeActiveScopeCrossHair);
    animator = Get<sv::Animator>();
    weaponReloadSystem = Get<WeaponReloadSystem>();
    weaponAttackSystem = Get<WeaponAttackSystem>();
    if (auto* c = sv::engine().world.FindFirst<Crosshair>(true)) c_hair = c;
    sv::Transform* player = PlayerRoot(transform());
    // The view camera is the player's first child; the weapon is drawn by the camera it hangs under.
    if (player)
        if (sv::Transform* first = player->GetChild(0)) weaponCam = first->object().Get<sv::Camera>();
    weaponLayerCam = GetInParent<sv::Camera>();
    // Only twin guns have these child points; on other weapons the four references stay empty, and
    // MoveTwinPoints is not called for them.
    if (weapons::HasMarker(object(), mk::Double)) {
        ProjectileP1 = transform().Find("ProjectileP1");
        ProjectileP2 = transform().Find("ProjectileP2");
        CaritageP1 = transform().Find("CaritageP1");
        CaritageP2 = transform().Find("CaritageP2");
    }
    if (player) {
        characterController = player->object().Get<sv::CharacterController>();
        inventory = player->object().Get<PlayerInventory>();
        mouseLook = player->object().Get<sv::FirstPersonController>();
    }
    // Covers a weapon whose player object was not found or carries no inventory: the nearest one
    // up the hierarchy serves instead.
    if (!inventory) inventory = GetInParent<PlayerInventory>();
    // The resting pose has to be read before the first frame of sway moves the weapon, since
    // RotationSway and JumpSway both steer back to it.
    def = transform().localPosition();
    defRot = transform().localRotation();
    InitStates();
    stateValue[TakeOut] = false;
    // Set after InitStates, which clears all the flags and would wipe it out.
    stateValue[TakeUp] = true;
}

void WeaponAnimationSystem::SetInt(const char* name, int value) {
    // Parameters a controller does not have are skipped, so weapons with different animators can
    // share the same steps.
    if (sv::Animator* a = animator.get(); a && a->HasParameter(name)) a->Set(name, value);
}

void WeaponAnimationSystem::SetFloat(const char* name, float value) {
    if (sv::Animator* a = animator.get(); a && a->HasParameter(name)) a->Set(name, value);
}

void WeaponAnimationSystem::SetBool(const char* name, bool value) {
    if (sv::Animator* a = animator.get(); a && a->HasParameter(name)) a->Set(name, value);
}

int WeaponAnimationSystem::GetInt(const char* name) const {
    const sv::Animator* a = animator.get();
    // A missing parameter reads as 0, the same value as standing still for "Movement", so code
    // that tests for 1 or 2 does nothing on such a controller.
    return a && a->HasParameter(name) ? a->GetInt(name) : 0;
}

bool WeaponAnimationSystem::GetBool(const char* name) const {
    const sv::Animator* a = animator.get();
    return a && a->HasParameter(name) && a->GetBool(name);
}

void WeaponAnimationSystem::ShowCrosshair(bool shown) {
    // Once the match is decided the match has put the crosshair away; the weapon leaves it so.
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->levelFinished) shown = false;
    if (Crosshair* c = c_hair.get()) c->SetActive(shown);
}

void WeaponAnimationSystem::PlaySniperFireAnimation() {
    stateValue[Fire] = true;
    SetInt("Fire", 1);
}

void WeaponAnimationSystem::StopSniperFireAnimation() {
    stateValue[Fire] = false;
    SetInt("Fire", -1);
}

void WeaponAnimationSystem::FinishReloadAnimFunctionAniamtionScript() {
    // The request is dropped together with the state. If it stayed set while Reload was cleared,
    // ReloadParameter would take it as a new reload on the next frame.
    if (WeaponReloadSystem* r = weaponReloadSystem.get()) r->isButtonPressed = false;
    stateValue[Reload] = false;
    SetInt("Reload", -1);
}

void WeaponAnimationSystem::ChangeSniperScopeZoom() {
    const GameManager* gm = GameManager::instance.get();
    sv::Camera* cam = zoomCam.get();
    // The slider's value is used directly as the field of view, so the slider's own range sets the
    // limits of the zoom.
    if (gm && cam)
        if (const sv::Slider* s = gm->SniperrSlider.get()) cam->fieldOfView = s->value();
}

void WeaponAnimationSystem::ActiveScopeCrossHair() {
    // Works on the crosshair's object rather than through ShowCrosshair, and hands the same
    // crosshair to the attack system so that both hold one reference while the scope is up.
    if (Crosshair* c = c_hair.get()) c->object().SetActive(false);
    Show(scopeCrossHair, true);
    if (WeaponAttackSystem* a = weaponAttackSystem.get()) a->c_hair = c_hair;
}

void WeaponAnimationSystem::DeActiveScopeCrossHair() {
    Show(scopeCrossHair, false);
    if (Crosshair* c = c_hair.get()) {
        c->object().SetActive(true);
        if (WeaponAttackSystem* a = weaponAttackSystem.get()) a->c_hair = c;
    }
}

bool WeaponAnimationSystem::Grounded() const {
    // A weapon without a player capsule (a test bench) stands on the ground.
    const sv::CharacterController* cc = characterController.get();
    return !cc || cc->isGrounded();
}

void WeaponAnimationSystem::OnEnabled() {
    // Only the scoped weapon hides the shared zoom button; OnDisabled shows it again when the
    // weapon is put away.
    if (weapons::HasMarker(object(), mk::Sniper))
        if (GameManager* gm = GameManager::instance.get()) Show(gm->zoomBtn, false);
}

void WeaponAnimationSystem::OnFrame() {
    sv::Animator* anim = animator.get();
    if (!anim || !anim->hasController()) {
        // Without an animator there is no draw to wait for: ready from the first frame in hand.
        isReady = true;
        return;
    }
    GameManager* gm = GameManager::instance.get();
    // Without the game manager or either companion system, none of the steps below run for this
    // frame.
    if (!gm || !weaponReloadSystem || !weaponAttackSystem) return;
    const float dt = sv::Time().FrameTime();
    const bool grounded = Grounded();
    // With autoShoot on, this is true on every frame and not only on the first one. Outside a
    // reload, an unscoped weapon with rounds then gets fire code 1 each frame and never reaches
    // the held code 2.
    const bool pressed = UInput::GetButtonDown("Fire") || gm->autoShoot;
    const bool held = UInput::GetButton("Fire") || gm->autoShoot;
    // AirFreeze uses this timer to decide when to wake the animator after landing, so it has to be
    // advanced before that step. It does not grow in the air.
    if (time < 1 && grounded) time += dt;                                                                // 1
    // Has to come before FireParameter: a scoped shot is released on this same button-up and sets
    // Fire again there. In the opposite order the shot's state would be erased at once.
    if (UInput::GetButtonUp("Fire")) stateValue[Fire] = false;                                           // 2
    if (GetInt("Movement") == 0) CrossBowBlend();                                                        // 3
    Movement(grounded);                                                                                  // 4
    FireParameter(pressed, held);                                                                        // 5
    AirFreeze(grounded);                                                                                 // 6
    SightToggle();                                                                                       // 7
    // Placed after SightToggle so that the slider appears or goes on the same frame as the sights.
    if (weapons::HasMarker(object(), mk::snniper)) ShowComponent(gm->SniperrSlider, stateValue[Sight]);  // 8
    ReloadParameter();                                                                                   // 9
    // Crouch follows the press and release edges, so the state lasts as long as the button is
    // held.
    if (UInput::GetButtonDown("Crouch")) stateValue[Crouch] = true;                                      // 10
    if (UInput::GetButtonUp("Crouch")) stateValue[Crouch] = false;
    const PlayerInventory* inv = inventory.get();  // 11
    if (inv && inv->isSelect && anim->HasParameter("TakeOut")) anim->Trigger("TakeOut");
    if (useSway) RotationSway(transform());  // 12
    // Reads the position RotationSway has just written and changes only its y. With dontSway set,
    // that position is the resting one again each frame, so the jump offset does not build up.
    JumpSway(transform());
    FieldOfView();                                                      // 13
    // Once true this stays true until OnDisabled. It is tested after SightToggle, so the sights
    // can first be raised on the frame after the draw state ends.
    if (!isReady) isReady = !anim->CurrentState(0).IsName(kDrawState);  // 14
    CrosshairByState();                                                 // 15, 16
    // Runs after the sway, so the new constants take effect on the next frame.
    if (SwayProblemSolve) SwayConstants();                              // 17
}

void WeaponAnimationSystem::CrossBowBlend() {
    if (!weapons::HasMarker(object(), mk::CrossBow)) return;
    if (const WeaponReloadSystem* r = weaponReloadSystem.get())
        SetFloat("Blend", r->bulletCount < 1 ? 1.0f : 0.0f);
}

// Sets the "Movement" parameter: 0 standing, 1 walking, 2 running. In the air with a direction
// held, neither branch applies and the last value stays, which AirFreeze relies on to tell a
// runner from a walker.
void WeaponAnimationSystem::Movement(bool grounded) {
    const GameManager* gm = GameManager::instance.get();
    const float h = UInput::GetAxis("Horizontal");
    const float v = UInput::GetAxis("Vertical");
    if (h != 0 || v != 0) {
        // Running needs forward input, or sideways input without any backward part. With h = 1 and
        // v = 0 the player runs; with h = 1 and v = -1 the same player walks.
        if (gm && !gm->m_IsWalking && (v > 0 || (h != 0 && v >= 0)) && grounded) {
            SetInt("Movement", 2);
            stateValue[Run] = true;
            stateValue[Walk] = false;
        } else if (grounded) {
            SetInt("Movement", 1);
            stateValue[Walk] = true;
            stateValue[Run] = stateValue[Idle] = false;
        }
        CrossBowBlend();
        return;
    }
    const bool fireHeld = UInput::GetButton("Fire") || (gm && gm->autoShoot);
    const bool jumpHeld = UInput::GetButton("Jump");
    // A held trigger or jump button, a fall or a reload blocks the change to standing, so the
    // parameter keeps its previous value until they end.
    if (!fireHeld && !jumpHeld && !stateValue[Fall] && !stateValue[Reload]) {
        SetInt("Movement", 0);
        stateValue[Idle] = true;
        stateValue[Walk] = false;
        CrossBowBlend();
    } else if (fireHeld && !jumpHeld) {
        const WeaponAttackSystem* a = weaponAttackSystem.get();
        // The scoped weapon is the exception to the held trigger: it aims while the button is down
        // and fires on release, so it must be able to stand still meanwhile.
        if (weapons::HasMarker(object(), mk::Sniper) && a && a->isPressed && !stateValue[Fall] &&
            !stateValue[Reload]) {
            SetInt("Movement", 0);
            stateValue[Idle] = true;
            stateValue[Walk] = false;
        }
    }
}

// Picks the code for the "Fire" parameter: 1 for a fresh press with rounds, 2 for a held trigger,
// 0 for a press on an empty magazine, -1 for none. With one round left, a press gives 1; if the
// round is then spent and the button stays down, the next frame gives -1, because 2 needs a round
// and 0 needs a new press.
void WeaponAnimationSystem::FireParameter(bool pressed, bool held) {
    const WeaponReloadSystem* r = weaponReloadSystem.get();
    const WeaponAttackSystem* a = weaponAttackSystem.get();
    if (!r || !a) return;
    const int b = r->bulletCount;
    const bool reloading = stateValue[Reload];
    const bool scoped = weapons::HasMarker(object(), mk::Sniper);
    int fire = -1;
    if (pressed && b >= 1 && !reloading && !scoped) {
        fire = 1;
    } else if (scoped && a->isPressed && !a->isAttack && UInput::GetButtonUp("Fire") && b > 0 && !reloading) {
        stateValue[Fire] = true;
        SetInt("Fire", 1);
        return;
    } else if (held && b >= 1 && !scoped) {
        fire = 2;
    } else if (pressed && b <= 0 && !reloading) {
        fire = 0;
    } else {
        // The scoped sniper's fire parameter is left to its scope and its animations.
        if (!scoped) {
            stateValue[Fire] = false;
            SetInt("Fire", -1);
        }
        return;
    }
    stateValue[Fire] = true;
    SetInt("Fire", fire);
    if (weapons::HasMarker(object(), mk::Double)) {
        // "Blend" selects the gun whose turn it is, and MoveTwinPoints reads the same flag, so
        // animation and effects stay on one side. The flag flips in DoublePistolFire, not here, so
        // it holds for the whole shot.
        SetFloat("Blend", doublePistolFireCheck ? 1.0f : 0.0f);
        MoveTwinPoints();
    }
}

// The twin guns fire in turn: the flash, the tracer and the shell come from the one firing.
void WeaponAnimationSystem::MoveTwinPoints() {
    WeaponAttackSystem* a = weaponAttackSystem.get();
    sv::Transform* muzzle = (doublePistolFireCheck ? ProjectileP2 : ProjectileP1).get();
    sv::Transform* shell = (doublePistolFireCheck ? CaritageP2 : CaritageP1).get();
    if (!a) return;
    if (muzzle) {
        // The attack system is pointed at the muzzle itself, while the flash and the shell effect
        // are only moved to the position it has now. That is why this is repeated on every firing
        // frame.
        a->projectilePoint = muzzle;
        if (sv::ParticleSystem* f = a->muzzleFlash.get()) f->transform().SetPosition(muzzle->position());
    }
    if (shell)
        if (sv::ParticleSystem* c = a->cartridgeEjection.get()) c->transform().SetPosition(shell->position());
}

void WeaponAnimationSystem::AirFreeze(bool grounded) {
    sv::Animator* anim = animator.get();
    if (!anim) return;
    if (!grounded) {
        const sv::AnimStateView s = anim->CurrentState(0);
        // Shots and reloads are allowed to play on in the air; freezing one would stop it before
        // its closing events.
        const bool acting = InAny(s, {"Reload Empty", "Single", "Empty Fire", "Reload"});
        if (!acting && GetInt("Movement") == 2) {
            anim->SetEnabled(false);
            // Reset on each frozen frame, so a landing has to last a full 0.4 seconds before the
            // animator wakes. A short touch of the ground in between does not release it.
            time = 0;
        } else if (!acting && GetInt("Movement") == 1) {
            // A walker is not frozen but put in the standing pose. The parameter then reads 0, so
            // the next airborne frames leave it alone.
            SetInt("Movement", 0);
            stateValue[Idle] = stateValue[Walk] = stateValue[Run] = false;
        }
    } else if (time >= 0.4f) {
        time = 0;
        anim->SetEnabled(true);
    }
}

void WeaponAnimationSystem::SetSensitivity(bool sighted) {
    sv::FirstPersonController* look = mouseLook.get();
    if (!look) return;
    // Recorded only while nothing is stored, so a repeated call with the sights up keeps the first
    // value. With no saved setting and a look at 3, raising the sights gives 1.5 and lowering them
    // gives 3 again.
    if (sighted && sensitivityBeforeSight_ < 0) sensitivityBeforeSight_ = look->XSensitivity;
    const sv::Prefs& prefs = sv::Preferences();
    // The saved setting decides; a game without one keeps what the look had.
    float base = prefs.Has(menus::prefkey::Sensitivity) ? prefs.GetFloat(menus::prefkey::Sensitivity)
                                                        : sensitivityBeforeSight_;
    // Reached with no saved setting and nothing recorded, as when the sights are lowered without
    // having been raised: the look's present value is used.
    if (base < 0) base = look->XSensitivity;
    look->SetLookSensitivity(sighted ? base * 0.5f : base);
    // Negative means nothing is stored, so the next raise records a fresh value.
    if (!sighted) sensitivityBeforeSight_ = -1;
}

void WeaponAnimationSystem::SightToggle() {
    if (!UInput::GetButtonDown("Sight") || !isReady) return;
    // Flipped along with the sights, so the hands weapon is held at its resting pose while aiming
    // and sways again afterwards.
    if (weapons::HasMarker(object(), mk::Hands)) dontSway = !dontSway;
    stateValue[Sight] = !stateValue[Sight];
    const bool on = stateValue[Sight];
    SetBool("Sight", on);
    SetSensitivity(on);
    if (GameManager* gm = GameManager::instance.get()) gm->sight = on;
    // The attack system's flag is flipped, not set from the new state, so the two agree only if
    // they start out equal. OnDisabled sets both to false for that reason.
    if (WeaponAttackSystem* a = weaponAttackSystem.get()) a->isZoomed = !a->isZoomed;
    if (!weapons::HasMarker(object(), mk::Double) && !weapons::HasMarker(object(), mk::Shotgun))
        ShowCrosshair(!on);
}

void WeaponAnimationSystem::ReloadParameter() {
    WeaponReloadSystem* r = weaponReloadSystem.get();
    // With clipCount at zero nothing below runs, not even the branch that ends a reload. The
    // Reload state is then cleared by the finish event or by OnDisabled.
    if (!r || r->clipCount <= 0) return;
    if (r->isButtonPressed && !stateValue[Reload]) {
        // The request is used up as the state is raised, which makes one press start one reload.
        // If isReloading is not true by the next frame, the last branch ends the reload again.
        r->isButtonPressed = false;
        stateValue[Reload] = true;
        SetInt("Reload", 0);
        // A full magazine has no shell missing: index -1 is no variant, so it is left alone.
        const int missing = r->maxBulletCount - r->bulletCount - 1;
        if (weapons::HasMarker(object(), mk::Shotgun)) {
            StateVal3Check = false;
            // ActiveState reports Fire before anything else, so a shot still marked here would
            // hide the reload.
            stateValue[Fire] = false;
            SetInt("Fire", -1);
            const ShotGunReloadingAnimation* table = ShotGunReloadingAnimation::instance.get();
            // The table is indexed by missing shells less one: with room for 8 and 5 loaded, the
            // index is 2, the third entry. An index outside the table leaves "Blend" as it was.
            if (table && missing >= 0 && missing < static_cast<int>(table->ReloadingAnimationNum.size()))
                SetFloat("Blend", table->ReloadingAnimationNum[static_cast<size_t>(missing)]);
        } else if (weapons::HasMarker(object(), mk::HMG)) {
            // Between one and six rounds selects the second variant; an empty belt and one with
            // seven or more both use the first. Twin guns reach none of the "Blend" choices, since
            // FireParameter uses that parameter for the gun in turn.
            SetFloat("Blend", r->bulletCount >= 1 && r->bulletCount <= 6 ? 1.0f : 0.0f);
        } else if (r->reloadType == ReloadType::Sequential) {
            // One reload variant per number of missing rounds.
            SetFloat("Blend", static_cast<float>(missing < 0 ? 0 : missing));
        } else if (!weapons::HasMarker(object(), mk::Double)) {
            // The longer variant from an empty magazine.
            SetFloat("Blend", r->bulletCount <= 0 ? 1.0f : 0.0f);
        }
    } else if (!r->isReloading) {
        r->isButtonPressed = false;
        stateValue[Reload] = false;
        SetInt("Reload", -1);
    }
}

void WeaponAnimationSystem::FieldOfView() {
    // The scoped weapon zooms through zoomCam and its slider, so the view cameras are left alone.
    if (weapons::HasMarker(object(), mk::Sniper)) return;
    const WeaponReloadSystem* r = weaponReloadSystem.get();
    const bool reloading = r && r->isReloading;
    float target = 0, factor = 0;
    // EmptyZoom comes from an animation event and Sight from the button. When the pose is zoomed
    // but the sights are down or a reload runs, the view is held where it is until the event ends
    // the pose.
    if (EmptyZoom && !reloading && stateValue[Sight] && isReady) {
        target = 40;
        factor = 0.2f;
    } else if (!EmptyZoom) {
        target = 60;
        factor = 0.25f;
    } else {
        return;
    }
    // Each frame covers a fixed share of the remaining gap, so the change slows as it nears its
    // target: from 60 towards 40 it goes to 56, then 52.8.
    for (sv::Camera* cam : {weaponCam.get(), weaponLayerCam.get()})
        if (cam) cam->fieldOfView = sv::math::LerpUnclamped(cam->fieldOfView, target, factor);
}

void WeaponAnimationSystem::CrosshairByState() {
    const sv::Animator* anim = animator.get();
    if (!anim) return;
    const sv::AnimStateView s = anim->CurrentState(0);
    const bool twinOrShotgun =
        weapons::HasMarker(object(), mk::Double) || weapons::HasMarker(object(), mk::Shotgun);
    // Decided by the state that is playing, so it overrides what SightToggle chose earlier in the
    // frame. With the sights up and none of these states playing, the crosshair is left as it is.
    if (InAny(s, {"Take In", "Reload Empty", "Reload", "Zoom In"})) {
        ShowCrosshair(s.IsName("Zoom In") && twinOrShotgun);
    } else if (!GetBool("Sight")) {
        if (weapons::HasMarker(object(), mk::snniper))
            ShowCrosshair(!s.IsName("Single"));
        else
            ShowCrosshair(true);
    }
    // Comes last so that it has the final word: during the scoped shot the crosshair shows for the
    // first 15 percent only, 0.3 seconds of a 2 second clip.
    if (weapons::HasMarker(object(), mk::Sniper) && s.IsName("Single"))
        ShowCrosshair(s.normalizedTime < 0.15f);
}

void WeaponAnimationSystem::SwayConstants() {
    // While SwayProblemSolve is on, these values replace the weapon's own on every frame, so edits
    // to the three fields do not last. The zoomed pose gets far smaller ones to keep the aim
    // steady.
    if (EmptyZoom) {
        if (object().name().find("P1") != std::string::npos) {
            amount = 0.001f;
            maxAmount = 0.002f;
            tiltAngle = 0.03f;
        } else {
            amount = 0.002f;
            maxAmount = 0.003f;
            tiltAngle = 0.2f;
        }
    } else {
        amount = 0.012f;
        maxAmount = 0.02f;
        tiltAngle = 0.2f;
    }
}

void WeaponAnimationSystem::RotationSway(sv::Transform& weapon) {
    if (dontSway) {
        weapon.SetLocalPosition(def);
        weapon.SetLocalRotation(defRot);
        return;
    }
    const float dt = sv::Time().FrameTime();
    const float mx = UInput::GetAxis("Mouse X");
    const float my = UInput::GetAxis("Mouse Y");
    // The weapon lags behind the look, hence the minus sign. With amount 0.02 and limit 0.03, a
    // mouse value of 5 asks for -0.1 and gets -0.03.
    const float ox = sv::math::Clamp(-mx * amount, -maxAmount, maxAmount);
    const float oy = sv::math::Clamp(-my * amount, -maxAmount, maxAmount);
    // Limited to 1 so that a long frame lands on the target and does not shoot past it.
    const float t = sv::math::Clamp01(dt * smooth);
    const sv::Vector3 p = weapon.localPosition();
    weapon.SetLocalPosition(p + (sv::Vector3(def.x + ox, def.y + oy, def.z) - p) * t);
    const sv::Quaternion q = weapon.localRotation();
    const sv::Quaternion target = sv::math::Euler(my * tiltAngle + q.x, staticY, mx * tiltAngle + q.z);
    weapon.SetLocalRotation(sv::math::Slerp(q, target, dt * smoothRotation));
}

void WeaponAnimationSystem::JumpSway(sv::Transform& weapon) {
    const float dt = sv::Time().FrameTime();
    const bool grounded = Grounded();
    sv::Vector3 p = weapon.localPosition();
    // In the air the target moves along with the weapon, so each frame adds a step and not a share
    // of a shrinking gap: with maxYPosJump 0.1, smoothJump 3 and a 0.02 second frame, y rises by
    // 0.006. On the ground it eases back to the resting height.
    const float target = grounded ? def.y : p.y + maxYPosJump;
    p.y = sv::math::LerpUnclamped(p.y, target, sv::math::Clamp01((grounded ? smoothLand : smoothJump) * dt));
    weapon.SetLocalPosition(p);
}

void WeaponAnimationSystem::OnDisabled() {
    GameManager* gm = GameManager::instance.get();
    WeaponAttackSystem* a = weaponAttackSystem.get();
    // Kept before the flags are cleared, because the sensitivity is restored near the end and
    // needs to know whether it had been halved.
    const bool wasSighted = stateValue[Sight];
    dontSway = false;
    DeActiveScopeCrossHair();
    SetBool("Sight", false);
    if (a) a->isZoomed = false;
    if (gm) gm->sight = false;
    EmptyZoom = false;
    stateValue[Reload] = false;
    SetInt("Reload", -1);
    stateValue[Fire] = false;
    if (WeaponReloadSystem* r = weaponReloadSystem.get()) r->isButtonPressed = false;
    StateVal3Check = false;
    // The next time the weapon is taken out, its draw has to finish again before the sights
    // respond.
    isReady = false;
    if (Crosshair* c = c_hair.get()) c->ActiveCrossHair();
    if (gm && weapons::HasMarker(object(), mk::snniper)) ShowComponent(gm->SniperrSlider, false);
    if (a && weapons::HasMarker(object(), mk::Sniper)) a->CancelScope();
    if (gm) Show(gm->zoomBtn, true);
    stateValue[Sight] = false;
    // Put away with the sights up, the look keeps its full sensitivity.
    if (wasSighted) SetSensitivity(false);
    // A weapon put away in mid-air is not left frozen.
    if (sv::Animator* anim = animator.get()) anim->SetEnabled(true);
    // The ground timer starts afresh with the animator awake, so no time counted before the switch
    // carries over.
    time = 0;
}

// ---- companions ----------------------------------------------------------------------

void RevolverBulletsAnimation::OnCreate() {
    Expose("BulletsReached", &RevolverBulletsAnimation::BulletsReached);
    Expose("BulletsNotReached", &RevolverBulletsAnimation::BulletsNotReached);
    if (!weaponReloadSystem) weaponReloadSystem = Get<WeaponReloadSystem>();
    BulletsOrgPos.clear();
    // An empty entry still gets a placeholder, which keeps both lists in step: BulletsReached
    // pairs cartridge and position by index.
    for (const auto& b : RevolverBullets) BulletsOrgPos.push_back(b ? b->localPosition() : sv::Vector3(0));
}

void RevolverBulletsAnimation::BulletsReached() {
    // Stops the sliding in OnFrame, which would otherwise move the restored cartridges out again.
    isBulletsReached = true;
    for (size_t i = 0; i < RevolverBullets.size() && i < BulletsOrgPos.size(); ++i)
        if (sv::Transform* b = RevolverBullets[i].get()) b->SetLocalPosition(BulletsOrgPos[i]);
}

void RevolverBulletsAnimation::OnFrame() {
    const WeaponReloadSystem* r = weaponReloadSystem.get();
    if (isBulletsReached || !r) return;
    // The spent ones are the first (6 - rounds); never more than the cylinder holds.
    const int spent = std::clamp(6 - r->bulletCount, 0, static_cast<int>(RevolverBullets.size()));
    // With 4 rounds left the first two cartridges move. Each frame takes lerpVal of a 4 unit step,
    // 0.04 at the default, from wherever the cartridge is, so it keeps sliding until
    // BulletsReached is called.
    for (int i = 0; i < spent; ++i) {
        sv::Transform* b = RevolverBullets[static_cast<size_t>(i)].get();
        if (!b) continue;
        sv::Vector3 p = b->localPosition();
        p.z = sv::math::LerpUnclamped(p.z, p.z - 4, lerpVal);
        b->SetLocalPosition(p);
    }
}

void HMG::OnCreate() {
    if (!weaponReloadSystem) weaponReloadSystem = Get<WeaponReloadSystem>();
}

void HMG::OnFrame() {
    const WeaponReloadSystem* r = weaponReloadSystem.get();
    if (!r) return;
    const int n = static_cast<int>(bullets.size());
    const int b = std::clamp(r->bulletCount, 0, n);
    // Cartridges vanish from the front of the list: with 8 models and 3 rounds, indexes 5 to 7
    // stay visible. More rounds than models shows them all.
    for (int i = 0; i < n; ++i)
        if (sv::SceneObject* o = bullets[static_cast<size_t>(i)].get()) o->SetActive(i >= n - b);
}

void AudioHandler::OnCreate() {
    Expose("PlaySound", &AudioHandler::PlaySoundNamed);
    if (!audioSource) audioSource = Get<sv::AudioSource>();
}

void AudioHandler::PlaySoundNamed(const std::string& name) {
    // A name without a clip is ignored; find is used so that an unknown name adds no empty entry
    // to the map.
    auto it = clips.find(name);
    if (it != clips.end()) PlaySound(it->second);
}

void AudioHandler::PlaySound(const sv::AudioClipPtr& audioClip) {
    sv::AudioSource* s = audioSource.get();
    if (!s || !audioClip) return;
    const auto* d = Get<DefaultVolumeWapon>();
    // The saved volume is read for every clip, so a changed setting is heard from the next sound
    // on. A weapon without its own loudness counts as 1.
    s->SetVolume((d ? d->defaultVolume : 1.0f) * sv::Preferences().GetFloat(menus::prefkey::SoundVolume));
    s->SetClip(audioClip);
    s->Play();
}
