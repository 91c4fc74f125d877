/*
 * Lets the player carry and throw marked objects, sounds footsteps, drives the visible body's
 * animation, moves the camera with strides and landings, and holds a camera to its part of the
 * screen. The grabber is no component: it works only while its owner calls Grabbing, and it
 * remembers the held object and the weapon put away between calls. Footsteps keep no state and go
 * by surface name alone. The components find their references in OnCreate, which has to run while
 * the camera is still at rest, and then rewrite their pose in OnFrame.
 */
#include "player/BodyMotion.hpp"

#include "enemies/Marking.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Prefs.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "player/PlayerInventory.hpp"
#include "player/UInput.hpp"

// ---- FPGrab ----------------------------------------------------------------------------

void FPGrab::Init(sv::Transform* cam, PlayerInventory* inventory) {
    camera = cam;
    playerInventory = inventory;
}

// Takes a null body when the held object is gone or has none. Gravity goes on and kinematic goes
// off whatever the body had before it was taken.
void FPGrab::Release(sv::Rigidbody* body) {
    if (body) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
    grabObject = nullptr;
    isGrab = false;
    // Both hands free again: the weapon put away for the object comes back.
    if (PlayerInventory* inv = playerInventory.get(); inv && putAway_ && !inv->GetActiveWeapon())
        inv->SelectWeapon(putAway_);
    // Cleared even if another weapon was already in hand, so this one cannot come back after a
    // later hold.
    putAway_ = nullptr;
    putAwayAsked_ = false;
}

// Meant for one call a frame, since it reads button presses and frame time. A press of "Action_2"
// returns early: carrying starts on the next call, and "Fire" in the same frame is not looked at.
void FPGrab::Grabbing() {
    sv::Transform* cam = camera.get();
    if (!cam) return;
    sv::SceneObject* held = grabObject.get();
    // isGrab with an empty reference means the object was destroyed while held. Letting go here
    // restores the weapon and the flags, and the same call may already take something else.
    if (isGrab && !held) Release(nullptr);  // the object is gone
    sv::Rigidbody* body = held ? held->Get<sv::Rigidbody>() : nullptr;
    if (UInput::GetButtonDown("Action_2")) {
        if (!held) {
            sv::RayHit hit;
            if (sv::Physics::CastRay(cam->position(), cam->forward(), hit, range)) {
                sv::Rigidbody* hitBody = hit.rigidbody();
                // A collider on a child resolves to the object that carries the rigid body, so the
                // mark must be on that object.
                sv::SceneObject* obj = hitBody ? &hitBody->object() : hit.object();
                const Marking* mark = obj ? obj->Get<Marking>() : nullptr;
                if (mark && mark->CompareMark(MarkItem::Grab) && hitBody) {
                    grabObject = obj;
                    isGrab = true;
                    hitBody->SetUseGravity(false);
                    hitBody->SetKinematic(useIsKinematic);
                }
            }
        } else {
            Release(body);
        }
        return;
    }
    if (!held) return;
    if (UInput::GetButtonDown("Fire")) {
        // Let go first: this turns kinematic off, and an impulse does not move a kinematic body.
        Release(body);
        if (body) body->ApplyForce(cam->forward() * throwForce, sv::ForceKind::Impulse);
        return;
    }
    // Done once per hold. The flag is set even with empty hands, so a weapon drawn during the hold
    // stays out, and Release then leaves it in hand.
    if (PlayerInventory* inv = playerInventory.get(); inv && !putAwayAsked_) {
        if (sv::Transform* w = inv->GetActiveWeapon()) {
            if (const auto* id = w->object().Get<WeaponIdentifier>()) putAway_ = id->weapon;
            inv->DeactivateActiveWeapon();
        }
        putAwayAsked_ = true;
    }
    const sv::Vector3 want = cam->position() + cam->forward() * rangeObject;
    const sv::Vector3 now = held->transform().position();
    // Closes a share of the remaining gap: at 0.02 s a frame the share is 0.14, so 1 m shrinks to
    // 0.86 m. The object trails the camera and does not snap to it.
    held->transform().SetPosition(sv::math::Lerp(now, want, sv::Time().FrameTime() * 7));
    // The position is set by hand, so speed picked up from collisions would otherwise push the
    // object off its hold point and stay with it on release.
    if (body && !body->isKinematic()) body->SetVelocity(sv::Vector3(0));
}

// ---- FootstepsSoundSystem --------------------------------------------------------------

namespace {

// Entries without clips are skipped, and a surface that matches no entry stays silent. With
// setVolume the source itself is changed, so the volume stays for whatever it plays next.
void PlayMatching(const std::vector<FootstepSurface>& list, const std::string& surface,
                  sv::AudioSource& source, bool setVolume) {
    for (const FootstepSurface& s : list) {
        if (s.SurfaceName != surface || s.FootStepsSound.empty()) continue;
        const auto n = static_cast<int>(s.FootStepsSound.size());
        const auto& clip = s.FootStepsSound[static_cast<size_t>(sv::Rng().Range(0, n))];
        if (setVolume) source.SetVolume(sv::Preferences().GetFloat(menus::prefkey::SoundVolume));
        source.PlayOnce(clip);
    }
}

}  // namespace

// The ray is 2 m long from 0.1 m up, so it reaches 1.9 m below the player's position; with no
// ground in that reach, nothing plays.
void FootstepsSoundSystem::Play(const std::vector<FootstepSurface>& surfaceList, sv::Transform& player,
                                sv::AudioSource& audioSource) {
    // From just above the feet, so the ground the capsule stands on is found, not passed; the
    // player's own colliders are not ground.
    const sv::Vector3 from = player.position() + sv::Vector3(0, 0.1f, 0);
    const sv::Transform& self = player.root();
    const sv::Collider* ground = nullptr;
    for (const sv::RayHit& hit : sv::Physics::CastRayAll(
             from, sv::math::kDown, 2.0f, sv::LayerMask::kDefaultQueryLayers, sv::TriggerQuery::Skip)) {
        const sv::Collider* c = hit.collider();
        // Comparing roots rules out every collider in the player's hierarchy, however deep it
        // sits.
        if (c && &c->transform().root() != &self) {
            ground = c;
            break;
        }
    }
    if (!ground) return;
    const auto& material = ground->sharedMaterial();
    PlayMatching(surfaceList, material ? material->name() : "Not Defined", audioSource, false);
}

void FootstepsSoundSystem::Play(const std::vector<FootstepSurface>& climbSurfaceList,
                                const std::string& surfaceName, sv::AudioSource& audioSource) {
    // The caller names the surface, so no ray is cast, and the volume comes from the sound
    // preference, where the ground steps keep the source's own.
    PlayMatching(climbSurfaceList, surfaceName.empty() ? "Not Defined" : surfaceName, audioSource, true);
}

InverseKinematics FirstPersonFeet() {
    InverseKinematics ik;
    ik.offsetY = 0.08f;
    ik.upperBodyIKWeight = 0.3f;
    ik.bodyIKWeight = 0.3f;
    ik.headIKActive = false;
    return ik;
}

// ---- FPSBody ---------------------------------------------------------------------------

void FPSBody::OnCreate() {
    animator = GetInChildren<sv::Animator>(true);
    if (!animator) animator = Get<sv::Animator>();
    sv::Transform& root = transform().root();
    // A root tagged "MainObject" is a container whose first child is the player; otherwise the
    // root itself is the player.
    sv::Transform* player = root.object().HasTag("MainObject") ? root.GetChild(0) : &root;
    if (player) controller = player->object().Get<sv::FirstPersonController>();
    if (sv::Animator* a = animator.get()) inverseKinematics.Init(*a);
}

void FPSBody::OnFrame() {
    speed = UInput::GetAxis("Vertical");
    const float h = UInput::GetAxis("Horizontal");
    const float m = sv::math::Clamp01(std::fabs(h) + std::fabs(speed));
    sv::Animator* anim = animator.get();
    const sv::FirstPersonController* fps = controller.get();
    IsWalking = m > 0;
    if (anim) {
        // Zeroed first, then overwritten below if there is movement: a pure sidestep with
        // Horizontal at 1 ends with Speed 0 and Direction 1. The HasParameter checks let an
        // animator without these parameters be used.
        if (UInput::GetAxis("Vertical") == 0) {
            if (anim->HasParameter("Direction")) anim->Set("Direction", 0.0f);
            if (anim->HasParameter("Speed")) anim->Set("Speed", 0.0f);
        }
        if (m > 0) {
            if (fps && fps->isRunning()) speed = 2;
            if (anim->HasParameter("Speed")) anim->Set("Speed", speed);
            if (anim->HasParameter("Direction")) anim->Set("Direction", h);
        }
        if (anim->HasParameter("IsCrouching")) anim->Set("IsCrouching", fps && fps->isCrouching());
    }
    sv::Vector3 p = transform().localPosition();
    const float want = fps && fps->isCrouching() ? crouch_Y : default_Y;
    // Moves at 7 units a second, so the default drop from 0 to -0.5 takes about 0.07 s.
    p.y = sv::math::MoveTowards(p.y, want, 7 * sv::Time().FrameTime());
    transform().SetLocalPosition(p);
}

void FPSBody::OnAnimatorIK(sv::Animator&, int) {
    inverseKinematics.FootIK();
}

// ---- HeadBob ---------------------------------------------------------------------------

void HeadBob::OnCreate() {
    if (!body) body = GetInParent<sv::Rigidbody>();
    // Both rest positions are read here, before OnFrame first moves the camera; a later read would
    // take a bobbed position for the rest.
    motionBob.Setup(Camera.get(), StrideInterval);
    if (sv::Transform* cam = Camera.get()) m_OriginalCameraPosition = cam->localPosition();
}

void HeadBob::OnFrame() {
    sv::Transform* cam = Camera.get();
    if (!cam) return;
    const sv::Rigidbody* b = body.get();
    const float v = b ? glm::length(b->velocity()) : 0.0f;
    float y = m_OriginalCameraPosition.y;
    if (v > 0 && grounded) {
        // The running factor slows the cycle to lengthen the stride: at 6 m/s the default 0.7
        // feeds the bob 4.2.
        cam->SetLocalPosition(motionBob.DoHeadBob(v * (running ? RunningStrideLengthen : 1.0f)));
        y = cam->localPosition().y;
    }
    const sv::Vector3 p = cam->localPosition();
    // The landing offset is taken from a y worked out anew this frame, either the rest height or
    // the stride bob. Taken from the camera's current height it would add up frame after frame.
    cam->SetLocalPosition({p.x, y - jumpAndLandingBob.Offset(), p.z});
    // Only the change from air to ground starts the dip, which is why the previous state is stored
    // after this test.
    if (!m_PreviouslyGrounded && grounded) StartRoutine(jumpAndLandingBob.DoBobCycle());
    m_PreviouslyGrounded = grounded;
}

// ---- FixCamera -------------------------------------------------------------------------

void FixCamera::OnFrame() {
    if (auto* cam = Get<sv::Camera>()) cam->viewportRect = {xPos, yPos, width, height};
}
