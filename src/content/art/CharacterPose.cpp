/*
 * Works out, late in the frame, where the limbs, neck and held gun's look go, from the distance
 * the body covered and the animator's upper-body state. OnLateFrame first turns these into shared
 * values (stride phase, gait, reload progress, flinch, kick, upright turn), then writes the joints
 * from the torso outward. The order matters: the hands are solved against the torso and gun look
 * as already set for this frame. Without an active animator the limbs get one slack pose and are
 * then left alone. AddCharacterPose wires a finished rig to the component and must run before the
 * pose has moved the neck.
 */
#include "content/art/CharacterPose.hpp"

#include <algorithm>
#include <cmath>

#include "content/art/EnemyRig.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace content {
namespace {

using sv::Quaternion;
using sv::Vector3;

constexpr float kTau = 6.2831853f;
const Vector3 kDown{0, -1, 0};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A negative pitch swings a hanging limb forward and a positive one swings it back; on the torso,
// positive leans forward.
Quaternion Pitch(float degrees, float roll = 0) {
    return sv::math::Euler(degrees, 0, roll);
}

// The shortest turn taking unit vector a onto unit vector b.
Quaternion FromTo(const Vector3& a, const Vector3& b) {
    // The quaternion (1 + d, a x b) points along the half angle once normalised: at d = 0 it gives
    // 90 degrees. For opposite vectors both parts shrink to zero and could not be normalised, so a
    // half turn about forward stands in; that axis suits kDown, the vector both callers pass.
    const float d = glm::dot(a, b);
    if (d < -0.9999f) return sv::math::AngleAxis(180, sv::math::kForward);
    const Vector3 c = glm::cross(a, b);
    return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

// A point of a child's space in its parent's.
Vector3 ToParent(const sv::Transform& t, const Vector3& p) {
    return t.localPosition() + t.localRotation() * (t.localScale() * p);
}

// Two-bone reach: turns the shoulder and elbow so the hand (the forearm's end) lands on target,
// all in the shoulder's parent space, the elbow bending toward pole.
void Reach(sv::Transform& shoulder, sv::Transform& elbow, float upper, float fore, const Vector3& target,
           const Vector3& pole) {
    // Solves the triangle of shoulder, elbow and hand by the law of cosines. Both bones must hang
    // along kDown when their joints are unturned, and upper and fore must match the drawn lengths.
    const Vector3 s = shoulder.localPosition();
    Vector3 toTarget = target - s;
    float d = glm::length(toTarget);
    // A target on the shoulder gives no direction, so the joints keep their last turn.
    if (d < 1e-4f) return;
    const Vector3 dir = toTarget / d;
    // Keeps the triangle solvable: with 0.30 and 0.28 the distance stays within 0.03 to 0.579, and
    // a hand that can't reach stops on the line toward its target.
    d = std::clamp(d, std::fabs(upper - fore) + 0.01f, upper + fore - 0.001f);
    // The angle at the shoulder between the upper arm and the line to the hand. For 0.30, 0.28 and
    // d = 0.5 the cosine is 0.2616 / 0.3 = 0.872, about 29 degrees.
    const float cosA = std::clamp((upper * upper + d * d - fore * fore) / (2 * upper * d), -1.0f, 1.0f);
    Vector3 axis = glm::cross(dir, pole);
    // A pole in line with the arm leaves no bending plane, and normalising the zero axis would
    // fail.
    if (glm::dot(axis, axis) < 1e-8f) axis = sv::math::kRight;
    const Vector3 upperDir = glm::normalize(glm::angleAxis(std::acos(cosA), glm::normalize(axis)) * dir);
    const Quaternion sRot = FromTo(kDown, upperDir);
    shoulder.SetLocalRotation(sRot);
    const Vector3 e = s + upperDir * upper;
    // Aims at the clamped point rather than the raw target, so the forearm's length fits.
    Vector3 foreDir = s + dir * d - e;
    const float fl = glm::length(foreDir);
    foreDir = fl > 1e-5f ? foreDir / fl : upperDir;
    // The elbow is the shoulder's child, so the shoulder's turn is taken out of the forearm's.
    elbow.SetLocalRotation(glm::inverse(sRot) * FromTo(kDown, foreDir));
}

}  // namespace

void CharacterPose::OnLateFrame() {
    sv::Animator* a = animator.get();
    if (!a || !a->isActiveAndEnabled()) {
        if (!slack_) GoSlack();
        return;
    }
    slack_ = false;
    const float dt = sv::engine().clock.FrameTime();
    const Vector3 here = transform().position();
    const bool first = !started_;
    if (first) {
        lastPosition_ = here;
        started_ = true;
    }
    // Avoids dividing by zero while time stands still. lastPosition_ is not updated here, so
    // movement made meanwhile counts in the next frame that has time.
    if (dt <= 0) return;

    // The pace: what the body really covered this frame, flat, in its own frame.
    Vector3 local = transform().InverseTransformDirection((here - lastPosition_) / dt);
    lastPosition_ = here;
    local.y = 0;
    float pace = glm::length(local);
    if (pace > 12) pace = 0;  // a placement, not a stride
    // Closes a share of the gap per frame, 20% at dt = 0.02. The cap at 1 keeps a long frame from
    // overshooting the pace.
    speed_ += (pace - speed_) * std::min(1.0f, dt * 10);
    // Sideways steps count as forward; at pace 2 the backward part must pass 0.6 to reverse the
    // stride. Below 0.2 the last sign holds, so jitter at rest can't flip it.
    if (pace > 0.2f) forwardSign_ = local.z < -0.3f * pace ? -1.0f : 1.0f;
    phase_ += forwardSign_ * speed_ * dt / strideLength;
    // Wraps into 0..1 in both directions: walking backward, -0.1 becomes 0.9.
    phase_ -= std::floor(phase_);
    const float gait = Clamp01(speed_ / 1.0f);
    // Starts at 2.2 m/s and is full at 4.2, so 3.2 gives 0.5.
    const float run = Clamp01((speed_ - 2.2f) / 2.0f);
    const bool crouch = a->HasParameter("Crouch") && a->GetBool("Crouch");

    // The upper body's state: shot, reload, hit.
    sv::AnimStateView up;
    if (a->layerCount() > 1) up = a->CurrentState(1);
    float reload = -1;  // progress 0..1 while reloading
    if (reloading) {
        reloadTime_ = reloading() ? reloadTime_ + dt : 0;
        // 2.2 is the length of the rifle layer's Reload clip. A longer reload repeats the hand's
        // trip: 3.3 seconds in, progress is 0.5 again.
        if (reloadTime_ > 0) reload = std::fmod(reloadTime_ / 2.2f, 1.0f);
    } else if (up.IsName("Reload")) {
        reload = std::min(up.normalizedTime, 0.999f);
    }
    hurtTime_ += dt;
    if (const sv::squad::SoldierHealth* h = health.get()) {
        // -1 means no reading yet, so the first health value seen is not taken for a hit.
        if (lastHealth_ >= 0 && h->health < lastHealth_) hurtTime_ = 0;
        lastHealth_ = h->health;
    }
    float flinch = up.IsName("Hit") ? std::sin(3.1415927f * std::min(up.normalizedTime, 1.0f)) : 0.0f;
    // The jolt peaks 0.2 seconds after the drop and is gone at 0.4. Taking the larger value keeps
    // a hit reported by both animator and health from doubling.
    if (hurtTime_ < 0.4f) flinch = std::max(flinch, std::sin(3.1415927f * hurtTime_ / 0.4f));

    const Gun* held = nullptr;
    for (const Gun& g : guns)
        if (const sv::SceneObject* m = g.model.get(); m && m->activeInHierarchy() && g.look) {
            held = &g;
            break;
        }
    const sv::ParticleSystem* flash = held ? held->flash.get() : nullptr;
    const bool flashing = flash && flash->isPlaying();
    // Kicks when the flash starts, not while it plays; a flash already running on the first frame
    // is ignored.
    if (flashing && !flashWasPlaying_ && !first) kick_ = 1;
    flashWasPlaying_ = flashing;
    if (up.IsName("Shot") && up.normalizedTime < 0.3f) kick_ = std::max(kick_, 0.8f);
    // A full kick dies away in 0.12 seconds. The fade also applies in the frame of the shot, so at
    // dt = 0.02 it first shows as 0.83.
    kick_ = std::max(0.0f, kick_ - dt / 0.12f);

    // Upright about the chest's axis; then the torso leans into a run and jolts back on a hit,
    // and a zombie walks hunched.
    upright_ = Upright();
    if (sv::Transform* n = neck.get()) {
        // Place and turn are both rebuilt from neckRest, so nothing adds up from frame to frame.
        n->SetLocalPosition(upright_ * neckRest);
        n->SetLocalRotation(upright_);
    }
    // upright_ stands on the left so that the lean happens about the straightened axes. A zombie
    // at full run leans 24 + 7 = 31 degrees.
    if (sv::Transform* torso = limbs.torso.get())
        torso->SetLocalRotation(
            upright_ *
            Pitch((zombie ? 24.0f : 0.0f) + (crouch ? 14.0f : 0.0f) + 7 * run - 16 * flinch, 5 * flinch));
    if (sv::Transform* head = limbs.headLook.get()) {
        if (zombie) {
            head->SetLocalPosition({0, -0.04f, 0.07f});
            head->SetLocalRotation(Pitch(-12 + 8 * std::sin(kTau * phase_), 10));
        } else {
            head->SetLocalRotation(Pitch(-10 * flinch));
        }
    }

    Legs(gait, run, crouch);
    if (zombie) {
        float attack = 0;
        // The Attack clip loops and its time runs past 1, so the fraction is the place within the
        // current swing.
        if (up.IsName("Attack")) attack = up.normalizedTime - std::floor(up.normalizedTime);
        // A negative attack stands for the lunge.
        SwingArms(gait, up.IsName("Shot") ? -1.0f : attack);
    } else if (held) {
        const float r = reload >= 0 ? std::sin(3.1415927f * reload) : 0.0f;
        if (sv::Transform* look = held->look.get()) {
            // The chest's upright turn seen from the gun (holder and gun turn it no further).
            Quaternion q = sv::math::kIdentity;
            if (const sv::Transform* h = gunHolder.get()) q = h->localRotation();
            if (const sv::SceneObject* m = held->model.get()) q = q * m->transform().localRotation();
            // Re-expresses the chest-space turn in the gun's own axes by going out through q and
            // back.
            const Quaternion upright = glm::inverse(q) * upright_ * q;
            look->SetLocalPosition({0, 0, -0.06f * kick_});
            look->SetLocalRotation(upright * sv::math::Euler(-7 * kick_ + 14 * r, 0, 28 * r));
        }
        // Must follow the torso and look changes above, since the hands are placed from both; that
        // is how they ride the kick.
        ArmsOnGun(*held, reload);
    } else {
        // The value is read just in the zombie branch, so here it has no effect.
        SwingArms(gait, -2);
    }
}

Quaternion CharacterPose::Upright() const {
    const sv::Transform* c = chest.get();
    if (!c) return sv::math::kIdentity;
    const Quaternion world = c->rotation();
    const Vector3 f = world * sv::math::kForward;
    // Looking straight up or down there is no upright to speak of: keep the last one.
    if (std::fabs(f.y) > 0.97f) return upright_;
    // The chest's facing without roll, as a turn local to the chest: the chest's rotation times
    // this result equals the LookRotation.
    return glm::inverse(world) * sv::math::LookRotation(f, sv::math::kUp);
}

void CharacterPose::Legs(float gait, float run, bool crouch) {
    const float amp = (26 + 16 * run) * (zombie ? 0.7f : 1.0f);
    const float kneeAmp = 40 + 30 * run;
    // The hips keep their height (the body parts' hit boxes stay where the game has them), so
    // a crouch is a flex of the knees with the torso leaning over them, not a squat.
    const float bendThigh = crouch ? -15.0f : 0.0f, bendKnee = crouch ? 30.0f : 0.0f;
    // The sine moves the thigh and the cosine the knee, a quarter cycle apart. Walking at full
    // gait, phase 0 has the thigh vertical and moving forward with the knee at 46 degrees; at 0.5
    // it moves back over a knee of 6, nearly straight to carry the weight.
    auto leg = [&](sv::Transform* hip, sv::Transform* knee, float phase, float scale) {
        if (!hip || !knee) return;
        const float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
        hip->SetLocalRotation(Pitch(bendThigh - amp * scale * s * gait));
        knee->SetLocalRotation(Pitch(bendKnee + gait * scale * (6 + kneeAmp * std::max(0.0f, c))));
    };
    leg(limbs.leftHip.get(), limbs.leftKnee.get(), phase_, 1);
    // A zombie drags its right leg.
    leg(limbs.rightHip.get(), limbs.rightKnee.get(), phase_ + 0.5f, zombie ? 0.55f : 1.0f);
}

void CharacterPose::ArmsOnGun(const Gun& gun, float reload) {
    sv::Transform* ls = limbs.leftShoulder.get();
    sv::Transform* le = limbs.leftElbow.get();
    sv::Transform* rs = limbs.rightShoulder.get();
    sv::Transform* re = limbs.rightElbow.get();
    const sv::Transform* torso = limbs.torso.get();
    const sv::Transform* holder = gunHolder.get();
    const sv::Transform* model = gun.model ? &gun.model->transform() : nullptr;
    const sv::Transform* look = gun.look.get();
    if (!ls || !le || !rs || !re || !torso || !holder || !model || !look) return;
    // A point on the drawn gun, in the torso's space (the shoulders' parent): gun look, gun,
    // holder, chest, then back into the torso.
    const Quaternion torsoInv = glm::inverse(torso->localRotation());
    auto onGun = [&](const Vector3& p) {
        const Vector3 chest = ToParent(*holder, ToParent(*model, ToParent(*look, p)));
        // Undoes the torso's offset and turn but not a scale, so the torso joint must keep scale 1
        // for the hands to meet the gun.
        return torsoInv * (chest - torso->localPosition());
    };
    const Vector3 grip = onGun({0.035f, -0.07f, 0.07f});
    Vector3 fore = onGun({-0.035f, -0.06f, 0.3f});
    // Four equal legs that share end points, so the hand doesn't jump. At 0.6 it is 0.1 / 0.25 =
    // 40% of the way from pouch to magazine.
    if (reload >= 0) {
        // Out with the empty magazine, a fresh one from the pouch, in, and back to the grip.
        const Vector3 magazine = onGun({-0.03f, -0.2f, 0.2f});
        // Given in the chest's space, so the pouch stays on the body while the gun tips.
        const Vector3 pouch = torsoInv * (Vector3(-0.12f, -0.33f, 0.17f) - torso->localPosition());
        if (reload < 0.25f)
            fore = sv::math::Lerp(fore, magazine, reload / 0.25f);
        else if (reload < 0.5f)
            fore = sv::math::Lerp(magazine, pouch, (reload - 0.25f) / 0.25f);
        else if (reload < 0.75f)
            fore = sv::math::Lerp(pouch, magazine, (reload - 0.5f) / 0.25f);
        else
            fore = sv::math::Lerp(magazine, fore, (reload - 0.75f) / 0.25f);
    }
    Reach(*rs, *re, limbs.upperArm, limbs.forearm, grip, {0.8f, -1, -0.3f});
    Reach(*ls, *le, limbs.upperArm, limbs.forearm, fore, {-0.6f, -1, 0});
}

void CharacterPose::SwingArms(float gait, float attack) {
    sv::Transform* ls = limbs.leftShoulder.get();
    sv::Transform* le = limbs.leftElbow.get();
    sv::Transform* rs = limbs.rightShoulder.get();
    sv::Transform* re = limbs.rightElbow.get();
    if (!ls || !le || !rs || !re) return;
    const float s = std::sin(kTau * phase_);
    if (zombie) {
        // Arms out before it, clawing down through each swing; a lunge throws them high.
        const float l = attack < 0 ? -100.0f : -78 + 38 * std::sin(kTau * attack);
        // The right arm runs 0.12 of a swing ahead so the two don't move as one. Both range from
        // -116 to -40 degrees.
        const float r = attack < 0 ? -100.0f : -78 + 38 * std::sin(kTau * (attack + 0.12f));
        ls->SetLocalRotation(Pitch(l + 6 * s * gait, -8));
        rs->SetLocalRotation(Pitch(r - 6 * s * gait, 8));
        le->SetLocalRotation(Pitch(-18));
        re->SetLocalRotation(Pitch(-24));
        return;
    }
    const float amp = 30 * gait;
    // Opposite in sign to the left thigh in Legs, so arm and leg on one side swing against each
    // other.
    ls->SetLocalRotation(Pitch(amp * s, -6));
    rs->SetLocalRotation(Pitch(-amp * s, 6));
    le->SetLocalRotation(Pitch(-12 - 12 * gait));
    re->SetLocalRotation(Pitch(-12 - 12 * gait));
}

void CharacterPose::GoSlack() {
    slack_ = true;
    // Drops the lean but keeps the last upright turn, which the neck still has too.
    if (sv::Transform* t = limbs.torso.get()) t->SetLocalRotation(upright_);
    for (sv::Transform* t : {limbs.headLook.get(), limbs.leftHip.get(), limbs.rightHip.get()})
        if (t) t->SetLocalRotation(sv::math::kIdentity);
    if (sv::Transform* t = limbs.leftKnee.get()) t->SetLocalRotation(Pitch(8));
    if (sv::Transform* t = limbs.rightKnee.get()) t->SetLocalRotation(Pitch(14));
    if (sv::Transform* t = limbs.leftShoulder.get()) t->SetLocalRotation(Pitch(-8, -14));
    if (sv::Transform* t = limbs.rightShoulder.get()) t->SetLocalRotation(Pitch(-4, 14));
    if (sv::Transform* t = limbs.leftElbow.get()) t->SetLocalRotation(Pitch(-15));
    if (sv::Transform* t = limbs.rightElbow.get()) t->SetLocalRotation(Pitch(-10));
    // Clears the kick's offset, which no later frame would fade.
    for (const Gun& g : guns)
        if (sv::Transform* look = g.look.get()) look->SetLocalPosition(Vector3(0));
}

// zombie, reloading and strideLength keep their defaults; the caller sets them through the
// returned reference.
CharacterPose& AddCharacterPose(sv::SceneObject& on, const EnemyRig& rig, sv::Animator& animator) {
    auto& pose = on.AddComponent<CharacterPose>();
    pose.animator = &animator;
    pose.limbs = rig.limbs;
    pose.gunHolder = rig.gunHolder;
    pose.chest = rig.chest;
    pose.neck = rig.neck;
    pose.health = on.Get<sv::squad::SoldierHealth>();
    // The health record may sit on the animated object or on its direct parent; with neither, hits
    // come from the animator alone.
    if (!pose.health)
        if (sv::Transform* up = on.transform().parent())
            pose.health = up->object().Get<sv::squad::SoldierHealth>();
    if (const sv::Transform* n = rig.neck.get()) pose.neckRest = n->localPosition();
    // The list is copied, so guns added to the rig afterwards are unknown to the pose.
    for (const EnemyGun& g : rig.guns) pose.guns.push_back({g.model, g.look, g.flash});
    const CharacterLimbs& l = rig.limbs;
    // Bone lookups on the animator now give the joints this pose moves.
    animator.SetBoneTransform(sv::Bone::LeftUpperArm, l.leftShoulder.get());
    animator.SetBoneTransform(sv::Bone::LeftLowerArm, l.leftElbow.get());
    animator.SetBoneTransform(sv::Bone::LeftHand, l.leftHand.get());
    animator.SetBoneTransform(sv::Bone::RightUpperArm, l.rightShoulder.get());
    animator.SetBoneTransform(sv::Bone::RightLowerArm, l.rightElbow.get());
    animator.SetBoneTransform(sv::Bone::RightHand, l.rightHand.get());
    animator.SetBoneTransform(sv::Bone::LeftUpperLeg, l.leftHip.get());
    animator.SetBoneTransform(sv::Bone::LeftLowerLeg, l.leftKnee.get());
    animator.SetBoneTransform(sv::Bone::RightUpperLeg, l.rightHip.get());
    animator.SetBoneTransform(sv::Bone::RightLowerLeg, l.rightKnee.get());
    return pose;
}

}  // namespace content
