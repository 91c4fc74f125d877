/*
 * Sums head bob, landing dip and tilt into one camera offset and drives the field-of-view kick,
 * grabbing and footsteps. OnCreate sets the pieces up and hooks into the controller's landing,
 * running and peek events; OnFrame then reads the controller's state and writes the offset back.
 * Without a controller on the same object no hook is set and OnFrame does nothing.
 */
#include "player/PlayerMotion.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/render/Camera.hpp"
#include "player/PlayerInventory.hpp"

void PlayerMotion::OnCreate() {
    controller_ = Get<sv::FirstPersonController>();
    sv::FirstPersonController* fps = controller_.get();
    sv::Transform* holder = fps ? fps->cameraHolder.get() : nullptr;
    if (!viewCamera && holder) viewCamera = holder->object().Get<sv::Camera>();
    headBob.Setup(holder, strideInterval);
    fovReady_ = fovKick.Setup(viewCamera.get());
    tilts.Init(fps, holder, holder ? holder->localPosition() : sv::Vector3(0));
    grab.Init(holder, Get<PlayerInventory>());
    if (!footstepSource) footstepSource = Get<sv::AudioSource>();
    if (!fps) return;
    // The hooks hold a checked handle: the controller may outlive this component.
    sv::Ref<PlayerMotion> self(this);
    fps->onLanded = [self] {
        if (PlayerMotion* m = self.get()) m->Landed();
    };
    fps->onRunChanged = [self](bool running) {
        if (PlayerMotion* m = self.get()) m->RunChanged(running);
    };
    fps->onPeekPressed = [self](bool left) {
        if (PlayerMotion* m = self.get()) left ? m->tilts.LeftPeekClicked() : m->tilts.RightPeekClicked();
    };
}

void PlayerMotion::Landed() {
    StartRoutine(landingBob.DoBobCycle());
}

void PlayerMotion::RunChanged(bool running) {
    if (!fovReady_) return;
    // Stopped first, so that a kick up and a kick down do not pull at the field of view together.
    StopRoutine(fovRoutine_);
    fovRoutine_ = StartRoutine(running ? fovKick.FOVKickUp() : fovKick.FOVKickDown());
}

void PlayerMotion::OnDisabled() {
    offset_ = sv::Vector3(0);
    if (sv::FirstPersonController* fps = controller_.get()) fps->cameraOffset = offset_;
}

void PlayerMotion::Footsteps(float travelled) {
    // The excess is dropped: at a step length of 2.2, travel of 2.1 plus 0.2 plays one step and
    // counting restarts at 0, not 0.1.
    stepTravel_ += travelled;
    if (stepTravel_ < stepLength) return;
    stepTravel_ = 0;
    sv::AudioSource* source = footstepSource.get();
    if (!source) return;
    ++steps_;
    FootstepsSoundSystem::Play(footstepSurfaces, transform(), *source);
}

void PlayerMotion::OnFrame() {
    sv::FirstPersonController* fps = controller_.get();
    if (!fps) return;
    const float dt = sv::Time().FrameTime();
    if (fps->movementLocked()) {  // dead: the kill camera has the view
        offset_ = sv::Vector3(0);
        fps->cameraOffset = offset_;
        return;
    }
    sv::Vector3 v = fps->velocity();
    v.y = 0;
    const float speed = glm::length(v);
    const bool grounded = fps->isGrounded();
    sv::Vector3 bob{0};
    if (speed > 0.05f && grounded && headBob.ready()) {
        const sv::Vector3 p = headBob.DoHeadBob(speed * (fps->isRunning() ? runningStrideLengthen : 1.0f));
        // DoHeadBob gives a position, so the original one is subtracted to leave an offset.
        bob = {p.x - headBob.m_OriginalCameraPosition.x, p.y - headBob.m_OriginalCameraPosition.y, 0};
        Footsteps(speed * dt);
    } else {
        // Standing still, the bob settles instead of snapping back.
        bob = sv::math::Lerp(sv::Vector3(offset_.x - tilts.Offset().x, 0, 0), sv::Vector3(0), 10 * dt);
        stepTravel_ = 0;
    }
    // Must follow the settling above, which takes last frame's tilt out of last frame's offset.
    tilts.UpdateTilts();
    grab.Grabbing();
    offset_ = bob + sv::Vector3(0, -landingBob.Offset(), 0) + tilts.Offset();
    fps->cameraOffset = offset_;
}
