/*
 * Drives the figure from two sides: trigger callbacks choose the next marker and start or stop the
 * walk, while OnFrame counts the wait and turns the figure. They share time, reset on entering a
 * marker, and target, which is both the direction to face and the record of the walk in progress.
 */
#include "menus/PlayerWalkMainMenu.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"

void PlayerWalkMainMenu::OnCreate() {
    if (!agent) agent = object().Get<sv::NavAgent>();
    if (!animator) animator = object().GetInChildren<sv::Animator>();
    if (auto* a = agent.get()) a->updateRotation = false;  // the figure turns itself, smoothly
}

void PlayerWalkMainMenu::SetWalking(bool walking) {
    if (auto* a = animator.get()) {
        a->Set("walk", walking);
        a->Set("idle", !walking);
    }
}

void PlayerWalkMainMenu::OnFrame() {
    // Stops at 61, enough to pass the test for 60 in OnTriggerStay without growing for ever.
    if (time < 61) ++time;
    auto* t = target.get();
    if (!t) return;
    sv::Vector3 to = t->position() - transform().position();
    // Height is ignored so the figure turns without tilting.
    to.y = 0;
    // A zero vector cannot be normalised, so the rotation is kept when the target is straight
    // above or below.
    if (glm::dot(to, to) < 1e-6f) return;
    const sv::Quaternion want = sv::math::LookRotation(glm::normalize(to));
    transform().SetRotation(sv::math::Slerp(transform().rotation(), want, sv::Time().FrameTime() * 4));
}

void PlayerWalkMainMenu::OnTriggerBegin(sv::Collider& other) {
    // Any name containing "Cube" stops the walk, but OnTriggerStay needs an exact name to start it
    // again.
    if (other.object().name().find("Cube") == std::string::npos) return;
    time = 0;
    SetWalking(false);
}

void PlayerWalkMainMenu::OnTriggerStay(sv::Collider& other) {
    const std::string& n = other.object().name();
    if (time < 60) return;
    sv::Ref<sv::Transform> next;
    if (n == "Cube1")
        next = cube2;
    else if (n == "Cube2")
        next = cube3;
    else if (n == "Cube3")
        next = cube1;
    else
        return;
    auto* a = agent.get();
    auto* t = next.get();
    if (!a || !t) return;
    // Already on the way: the volume is being left.
    if (target.get() == t) return;
    // Recorded so that further stay callbacks in the marker being left do not order the same walk
    // again.
    target = next;
    a->HeadFor(t->position());
    SetWalking(true);
}
