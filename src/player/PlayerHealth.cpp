/*
 * Runs the player's life from OnFrame: HealthHandler first settles death or revival, then a living
 * player gets regeneration and fall damage. All of it meets in the health field, which hits, falls
 * and the regeneration routine change and which the next HealthHandler call acts on. isStarting is
 * set once a death has been handled and cleared on revival, which is how the two transitions are
 * told apart. The death body is built ahead of time and only moved into place when the player
 * dies.
 */
#include "player/PlayerHealth.hpp"

#include "match/GameManager.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/fps/KillCamera.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/ui/Graphic.hpp"

void PlayerHealth::OnCreate() {
    // 1, 2. Neighbours, and the kill camera bound to the view.
    if (!controller) controller = Get<sv::FirstPersonController>();
    if (!characterController) characterController = Get<sv::CharacterController>();
    if (sv::KillCamera* kc = killCamera.get()) {
        if (auto* fps = controller.get())
            if (sv::Transform* cam = fps->cameraHolder.get()) kc->Init(*cam, characterController.get());
    }
    // 3-5.
    health = startHealth;
    // Read before BuildDeathBody runs, since that sets the camera back to this rotation.
    if (sv::KillCamera* kc = killCamera.get())
        if (sv::Transform* cam = kc->cameraTransform()) camRotAtStart = cam->localRotation();
    lastHeightPosition = transform().position().y;
    BuildDeathBody();
}

void PlayerHealth::BuildDeathBody() {
    sv::KillCamera* kc = killCamera.get();
    if (!kc) return;
    // Destroyed at once rather than later, so a revival does not leave two bodies.
    if (sv::SceneObject* old = kc->body.get()) sv::engine().world.DestroyNow(*old);
    sv::Transform* cam = kc->cameraTransform();
    if (!kc->playerModel.valid() || !cam) return;
    // The body hangs under the camera's grandparent, or under nothing if there is none.
    sv::Transform* under = cam->parent() ? cam->parent()->parent() : nullptr;
    auto& body = sv::Spawn(kc->playerModel, under);
    kc->body = &body;
    PlaceDeathBody();
    cam->SetLocalRotation(camRotAtStart);
    body.SetActive(false);
}

void PlayerHealth::PlaceDeathBody() {
    sv::KillCamera* kc = killCamera.get();
    sv::SceneObject* body = kc ? kc->body.get() : nullptr;
    if (!body) return;
    // World pose, whatever the body hangs under: it lies where the player stands now.
    body->transform().SetPosition(transform().position());
    body->transform().SetRotation(transform().rotation());
}

void PlayerHealth::TakeDamage(const DamageInfo& info) {
    health -= info.Damage;
    // Reports the full hit, not the health lost: 30 damage at 10 health raises 30 and leaves 0.
    sv::DamageEvents::Current().RaiseDamage({info.Damage, info.Sender});
    if (health <= 0) health = 0;
    if (auto* gm = GameManager::instance.get()) gm->PlayPainSfx();
}

void PlayerHealth::OnDead() {
    for (auto& listener : onDeadEvent)
        if (listener) listener();
}

void PlayerHealth::HealthHandler() {
    if (health <= 0) {
        // Repeats on each frame while health is 0 or less, so listeners must cope with repeated
        // calls. Only the placement of the body below is limited to the first of these frames.
        OnDead();
        if (auto* c = controller.get()) c->SetMovementLock(true);
        // The body was built at creation or the last revival; it falls where the player fell.
        if (!isStarting) PlaceDeathBody();
        if (auto* kc = killCamera.get()) kc->Play();
        isStarting = true;
    } else if (isStarting) {
        // Reached when health has been raised above 0 after a handled death.
        BuildDeathBody();
        if (auto* kc = killCamera.get()) kc->Reset();
        if (auto* c = controller.get()) c->SetMovementLock(false);
        isStarting = false;
    }
}

void PlayerHealth::OnFrame() {
    HealthHandler();
    if (health <= 0) return;
    // regCall keeps this to one routine at a time; Regenerate clears it at both of its ends.
    if (useRegeniration && health != maxHealth && !regCall) {
        regCall = true;
        StartRoutine(Regenerate(regenerationSettings));
    }
    sv::CharacterController* cc = characterController.get();
    FallDamage(cc && cc->isGrounded());
}

// The settings come by value because the routine outlives the call that starts it. Changes made to
// regenerationSettings meanwhile take effect with the next routine.
sv::Routine PlayerHealth::Regenerate(RegenirationSettings s) {
    for (;;) {
        // Waiting: the quiet time starts over whenever health changed meanwhile.
        float remembered;
        do {
            remembered = static_cast<float>(health);
            co_await sv::Seconds(s.time);
            if (health <= 0) break;
        } while (static_cast<float>(health) != remembered);
        // The dead never heal: the routine ends, and a revival starts a fresh one.
        if (health <= 0) {
            regCall = false;
            co_return;
        }
        // Regenerating, a step at a time, while nothing else changes health.
        for (;;) {
            // A step never carries health past full, so the routine always ends there.
            health = std::min(health + s.value, std::max(maxHealth, health));
            // With value 10 and maxHealth 100, the step takes 95 to 100, while health already at
            // 120 stays at 120.
            remembered = static_cast<float>(health);
            co_await sv::Seconds(s.interval);
            if (health <= 0 || health >= maxHealth) {
                regCall = false;
                co_return;
            }
            // Something else changed health during the pause, so the outer loop goes back to
            // waiting out the quiet time.
            if (static_cast<float>(health) != remembered) break;
        }
    }
}

void PlayerHealth::FallDamage(bool isGrounded) {
    const float y = transform().position().y;
    if (!isGrounded) {
        // Tracks the highest point while in the air, so a jump's rise counts toward the fall.
        if (lastHeightPosition < y) lastHeightPosition = y;
        return;
    }
    if (lastHeightPosition <= y) return;
    const float fall = lastHeightPosition - y;
    for (const auto& band : fallDamages) {
        // Both bounds are exclusive. With a peak of 12 and a landing at 4 the fall is 8, which a
        // band from 5 to 10 matches; fall is fixed before the loop, so overlapping bands each take
        // their damage.
        if (fall > band.minHeight && fall < band.maxHeight) {
            // Health may drop below 0 here; the next HealthHandler call treats that as death.
            health -= band.damage;
            lastHeightPosition = y;
        }
    }
}

void PlayerHealth::DamageScreenHandler() {
    sv::Image* img = damageImage.get();
    if (!img) return;
    // Health 70 gives a target of 0.3. At 10 per second a frame of 0.02 s moves the alpha by 0.2
    // at most, so it gets there from 0 in two frames.
    const float target = static_cast<float>(100 - health) / 100.0f;
    if (img->color.a == target) return;
    img->color.a = sv::math::MoveTowards(img->color.a, target, sv::Time().FrameTime() * 10.0f);
}
