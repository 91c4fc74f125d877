/*
 * Watches the player's health every frame and runs one respawn routine per death. The first dead
 * frame starts the routine and sets isCalled, so later ones only update the countdown text and
 * panel. The routine waits, revives and moves the player, and the next frame that finds him alive
 * hides the panel and resets the state for another death.
 */
#include "match/SpawnManager.hpp"

#include <algorithm>

#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/Format.hpp"
#include "platform/ui/Text.hpp"
#include "player/Extension.hpp"
#include "player/IHealth.hpp"

void SpawnManager::OnStart() {
    if (sv::Transform* p = player.get())
        if (auto* h = p->object().Get<IHealth>()) health = h;
    if (auto* a = Get<sv::AudioSource>()) audioSource = a;
    displayTime = time;
}

void SpawnManager::OnFrame() {
    IHealth* h = health.get();
    sv::SceneObject* shown = panel.get();
    if (h && !h->IsAlive()) {
        if (!isCalled) {
            Spawn(time);
            isCalled = true;
        }
        displayTime -= sv::Time().FrameTime();
        // displayTime keeps falling below zero; only the shown number stops at 0, and the key
        // prompt below relies on the raw negative value.
        const std::string countdown = "Respawn after: " + sv::format::Hash(std::max(displayTime, 0.0f));
        std::string text = countdown;
        if (!autoSpawn && displayTime < 0)
            text = "Respawn after: Press the \"" + sv::KeyName(spawnKey) + "\" Key";
        if (sv::Text* m = message.get(); m && m->text() != text) m->SetText(text);
        if (shown && !shown->activeSelf()) shown->SetActive(true);
        return;
    }
    // Alive, whoever brought the player back: a routine still waiting would move a living
    // player, so it goes with the panel.
    if (isCalled || (shown && shown->activeSelf())) {
        if (shown && shown->activeSelf()) shown->SetActive(false);
        ResetCountdown();
    }
}

void SpawnManager::OnDisabled() {
    if (sv::SceneObject* shown = panel.get(); shown && shown->activeSelf()) shown->SetActive(false);
    ResetCountdown();
}

void SpawnManager::ResetCountdown() {
    if (routine_.valid()) StopRoutine(routine_);
    routine_ = {};
    isCalled = false;
    doSpawn = false;
    displayTime = time;
}

void SpawnManager::Spawn(float seconds) {
    // Stopping the earlier routine keeps two of them from both moving the player.
    if (routine_.valid()) StopRoutine(routine_);
    routine_ = StartRoutine(SpawnHandler(seconds));
}

sv::Vector3 SpawnManager::SpawnPoint() const {
    const sv::Vector3 at = transform().position();
    if (shape == SpawnShape::Circle) return Extension::RandomPositionInCircle(at, radius);
    return Extension::RandomPositionInRectangle(at, lenght, weight);
}

sv::Routine SpawnManager::SpawnHandler(float seconds) {
    co_await sv::Seconds(seconds);
    for (;;) {
        // The key is polled only after the wait, so a press during the countdown does not count.
        if (autoSpawn || sv::engine().System<sv::InputSystem>().GetKeyDown(spawnKey)) doSpawn = true;
        if (doSpawn) break;
        co_await sv::NextFrame();
    }
    // Both references are fetched after the wait, since either may have changed meanwhile. Nothing
    // suspends from here on, so health and position change within the same step.
    IHealth* h = health.get();
    sv::Transform* p = player.get();
    if (h) h->SetHealth(h->MaxHealth());
    if (p) {
        p->SetPosition(SpawnPoint());
        p->SetRotation(sv::math::Euler(rotation));
    }
    if (sv::AudioSource* a = audioSource.get()) {
        a->SetVolume(sv::Preferences().GetFloat(menus::prefkey::SoundVolume));
        if (sound) a->PlayOnce(sound);
    }
    doSpawn = false;
}
