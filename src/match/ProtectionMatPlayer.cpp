/*
 * Puts one shared protection material on the player's meshes, pulses its colour until the time
 * runs out, then puts the recorded materials back. Each enable schedules a delayed look at the
 * running mode, which either starts the blink or restores. recorded_ keeps the snapshot of the
 * originals to a single one, and applied_ tells whether the swap is on.
 */
#include "match/ProtectionMatPlayer.hpp"

#include "match/GameManager.hpp"
#include "match/MultiplayerMode.hpp"
#include "platform/core/Engine.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

void ProtectionMatPlayer::OnCreate() {
    Expose("DelayInOnEnable", &ProtectionMatPlayer::DelayInOnEnable);
}

void ProtectionMatPlayer::OnStart() {
    if (recorded_) return;
    orgMats.clear();
    // A missing renderer still gets an empty entry, because RestoreMaterials pairs meshes and
    // orgMats by index.
    for (const auto& r : meshes)
        orgMats.push_back({r ? r->sharedMaterials() : std::vector<std::shared_ptr<sv::Material>>{}});
    recorded_ = true;
}

void ProtectionMatPlayer::OnEnabled() {
    // Dropping a pending call first leaves one check, 0.2 s after the latest enable.
    CancelScheduled("DelayInOnEnable");
    Schedule("DelayInOnEnable", 0.2f);
}

void ProtectionMatPlayer::OnDisabled() {
    if (blinkingCo.valid()) StopRoutine(blinkingCo);
    blinkingCo = {};
}

void ProtectionMatPlayer::DelayInOnEnable() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const MultiplayerMode* mm = gm->Get<MultiplayerMode>();
    if (mm && mm->isPlayerProtectionEnabled)
        ApplyProtectionMat(mm->playerProtetcionTime);
    else
        RestoreMaterials();
}

void ProtectionMatPlayer::ApplyProtectionMat(float protectionTime) {
    // The originals must be recorded before the swap, or the snapshot would hold the protection
    // material itself.
    if (!recorded_) OnStart();
    if (protectionMat)
        for (const auto& r : meshes)
            if (sv::Renderer* m = r.get()) {
                // At least one slot is filled, so a renderer that reports no materials also shows
                // the protection.
                std::vector<std::shared_ptr<sv::Material>> slots(
                    std::max<size_t>(m->sharedMaterials().size(), 1), protectionMat);
                m->SetSharedMaterials(std::move(slots));
            }
    applied_ = true;
    if (blinkingCo.valid()) StopRoutine(blinkingCo);
    blinkingCo = StartRoutine(Blink(protectionTime));
}

void ProtectionMatPlayer::RestoreMaterials() {
    // Only what the blink put on comes off: materials changed since (a new weapon skin) stay.
    if (!applied_) return;
    for (size_t i = 0; i < meshes.size() && i < orgMats.size(); ++i)
        if (sv::Renderer* m = meshes[i].get()) m->SetSharedMaterials(orgMats[i].insideMats);
    applied_ = false;
}

sv::Routine ProtectionMatPlayer::Blink(float time) {
    for (;;) {
        if (time <= 0) {
            RestoreMaterials();
            co_return;
        }
        const float dt = sv::Time().FrameTime();
        time -= dt;
        colorSwitchDelay += dt;
        // The target flips every 0.2 s while the blend closes dt * 6.5 of the gap each frame,
        // about 11% at 60 frames a second.
        if (colorSwitchDelay >= 0.2f) {
            colorSwitchDelay = 0;
            targetColor = targetColor == darkColor ? greenColor : darkColor;
        }
        // Every slot holds the one protection material: blending it once blends them all.
        if (sv::Material* m = protectionMat.get())
            m->color = sv::math::Lerp(m->color, targetColor, dt * 6.5f);
        co_await sv::NextFrame();
    }
}
