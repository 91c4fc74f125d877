#include "weapons/DecalDestroyer.hpp"

#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/kits/ObjectPool.hpp"

void DecalDestroyer::OnEnabled() {
    StopAllRoutines();
    StartRoutine(Life());
}

void DecalDestroyer::Restart(float seconds) {
    lifeTime = seconds;
    StopAllRoutines();
    StartRoutine(Life());
}

sv::Routine DecalDestroyer::Life() {
    if (auto* s = Get<sv::AudioSource>()) s->SetVolume(menus::ReadSoundVolume(sv::Preferences()));
    co_await sv::Seconds(lifeTime);
    // An object that is not the pool's after all is removed rather than left behind.
    if (isPoolPart && sv::ObjectPool::Current().Return(object())) co_return;
    sv::Destroy(object());
}
