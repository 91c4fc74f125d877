/*
 * Blends a weapon's keyed clips into one position and rotation offset per frame and places the
 * weapon's parts with it. OnCreate records the rest poses, and later placement is measured from
 * those, so no frame builds on the last frame's result. OnLateFrame eases the movement and sight
 * weights, sums the weighted clips and hands over to Apply. The weights, the loop clock and the
 * put-away progress are what carries over between frames.
 */
#include "weapons/WeaponPose.hpp"

#include <cmath>

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "player/PlayerInventory.hpp"

namespace {

float At(const sv::Curve& c, float t) {
    return c.length() == 0 ? 0.0f : c.Evaluate(t);
}

// Wraps a running time into 0..1 for looping: 2.25 gives 0.25.
float Fraction(float t) {
    return t - std::floor(t);
}

}  // namespace

sv::Vector3 WeaponPoseClip::Position(float t) const {
    return {At(px, t), At(py, t), At(pz, t)};
}

sv::Vector3 WeaponPoseClip::Rotation(float t) const {
    return {At(rx, t), At(ry, t), At(rz, t)};
}

void WeaponPose::OnCreate() {
    animator_ = Get<sv::Animator>();
    inventory_ = GetInParent<PlayerInventory>();
    look_ = GetInParent<sv::FirstPersonController>();
    if (parts.empty())
        for (int i = 0; i < 2; ++i)
            if (sv::Transform* c = transform().GetChild(i)) parts.emplace_back(c);
    if (!parts.empty() && parts.front()) pivot_ = parts.front()->localPosition();
    // A null part still gets an entry, so restPos_[i] and restRot_[i] line up with parts[i] in
    // Apply.
    for (const auto& p : parts) {
        restPos_.push_back(p ? p->localPosition() : sv::Vector3(0));
        restRot_.push_back(p ? p->localRotation() : sv::math::kIdentity);
    }
}

void WeaponPose::OnEnabled() {
    sightWeight_ = walkWeight_ = runWeight_ = putAway_ = 0;
}

const WeaponPoseClip* WeaponPose::Clip(const char* name) const {
    if (!clips) return nullptr;
    auto it = clips->find(name);
    return it == clips->end() ? nullptr : &it->second;
}

void WeaponPose::OnLateFrame() {
    const float dt = sv::Time().FrameTime();
    const sv::Animator* anim = animator_.get();
    int movement = 0;
    bool sight = false;
    sv::AnimStateView state;
    if (anim && anim->hasController()) {
        if (anim->HasParameter("Movement")) movement = anim->GetInt("Movement");
        if (anim->HasParameter("Sight")) sight = anim->GetBool("Sight");
        state = anim->CurrentState(0);
    }
    // The player sprinting is a run for the weapon too, whatever the animator was told.
    const sv::FirstPersonController* look = look_.get();
    if (look && look->isRunning() && !sight) movement = 2;
    // Clamped so that a long frame lands on the target instead of passing it: at speed 6 a
    // half-second frame would give 3. Walk and run share this factor, which keeps their sum within
    // 1 and the idle share below from going negative.
    const float k = sv::math::Clamp01(moveBlendSpeed * dt);
    walkWeight_ = sv::math::Lerp(walkWeight_, movement == 1 ? 1.0f : 0.0f, k);
    runWeight_ = sv::math::Lerp(runWeight_, movement == 2 ? 1.0f : 0.0f, k);
    sightWeight_ = sv::math::MoveTowards(sightWeight_, sight ? 1.0f : 0.0f, sightBlendSpeed * dt);
    loopTime_ += dt;

    offsetPos_ = sv::Vector3(0);
    offsetRot_ = sv::Vector3(0);
    auto add = [&](const WeaponPoseClip* c, float t, float w) {
        if (!c || w <= 0) return;
        offsetPos_ += c->Position(t) * w;
        offsetRot_ += c->Rotation(t) * w;
    };
    auto loop = [&](const char* name, float w) {
        const WeaponPoseClip* c = Clip(name);
        if (c) add(c, Fraction(loopTime_ / std::max(c->seconds, 0.05f)), w);
    };
    // At rest, walking or running; held to the eye the steps hardly show.
    const float still = 1 - 0.7f * sightWeight_;
    loop("Idle", (1 - walkWeight_ - runWeight_) * still);
    loop("Walk", walkWeight_ * still);
    loop("Run", runWeight_ * still);
    // The sight weight is the clip's time here, not its strength, so lowering the sight plays the
    // clip backwards.
    if (const WeaponPoseClip* s = Clip("Sight")) add(s, sightWeight_, 1);

    action_.clear();
    const float nt = sv::math::Clamp01(state.normalizedTime);
    if (state.IsName("Take In"))
        action_ = "TakeUp";
    else if (state.IsName("Reload") || state.IsName("Reload Empty"))
        action_ = "Reload";
    else if (state.IsName("Single") || state.IsName("Empty Fire"))
        action_ = "Fire";
    // This state wraps its time, so 2.3 plays the clip at 0.3; the one-shot states above use the
    // clamped time and hold the clip's end.
    if (state.IsName("Fire")) {
        action_ = "Fire";
        add(Clip("Fire"), Fraction(state.normalizedTime), 1);
    } else if (!action_.empty()) {
        add(Clip(action_.c_str()), nt, state.IsName("Empty Fire") ? 0.3f : 1.0f);
    }
    // A weapon change lowers the weapon in hand.
    const PlayerInventory* inv = inventory_.get();
    // Rises to 1 over 0.3 seconds while the change lasts and drops straight to 0 when it ends.
    putAway_ = inv && inv->isSelect ? std::min(putAway_ + dt / 0.3f, 1.0f) : 0.0f;
    if (putAway_ > 0) {
        action_ = "PutAway";
        add(Clip("PutAway"), putAway_, 1);
    }
    Apply();
}

void WeaponPose::Apply() {
    const sv::Quaternion turn = sv::math::Euler(offsetRot_);
    for (size_t i = 0; i < parts.size(); ++i) {
        sv::Transform* p = parts[i].get();
        if (!p) continue;
        // Turns the rest place about the pivot, then shifts it. A part resting on the pivot is
        // moved by the offset alone, whatever the turn.
        p->SetLocalPosition(offsetPos_ + pivot_ + turn * (restPos_[i] - pivot_));
        p->SetLocalRotation(turn * restRot_[i]);
    }
}
