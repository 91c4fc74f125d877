#include "services/Splash.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/VideoPlayer.hpp"

void Splash::OnCreate() {
    Expose("ActiveLoadingScreen", &Splash::ActiveLoadingScreen);
}

void Splash::OnStart() {
    Subscribe();
}

void Splash::OnEnabled() {
    // Shown again after its start: listen again (the first time waits for the start step,
    // when the scene has filled the fields in).
    if (started()) Subscribe();
}

void Splash::OnDisabled() {
    Unsubscribe();
}

void Splash::Subscribe() {
    Unsubscribe();
    sv::VideoPlayer* vp = VP.get();
    if (!vp) {
        sv::Log::Warning("splash: no video player to follow");
        return;
    }
    preparedId_ = vp->prepareCompleted.Connect(*this, [this](sv::VideoPlayer&) { OnPrepared(); });
    endId_ = vp->loopPointReached.Connect(*this, [this](sv::VideoPlayer&) { OnEndReached(); });
}

void Splash::Unsubscribe() {
    if (sv::VideoPlayer* vp = VP.get()) {
        if (preparedId_) vp->prepareCompleted.Disconnect(preparedId_);
        if (endId_) vp->loopPointReached.Disconnect(endId_);
    }
    preparedId_ = endId_ = 0;
}

void Splash::OnPrepared() {
    if (auto* holder = AudioSource.get())
        if (auto* source = holder->Get<sv::AudioSource>()) source->Play();
}

void Splash::OnEndReached() {
    // A looping clip or a replay reaches its end again: the sequence moves on only once.
    if (endSeen_) return;
    endSeen_ = true;
    if (auto* vp = VP.get()) vp->Stop();
    if (auto* img = splashImg.get()) img->SetActive(true);
    if (auto* raw = RawImg.get()) raw->SetActive(false);
    Schedule("ActiveLoadingScreen", kLoadingScreenDelay);
}

void Splash::ActiveLoadingScreen() {
    if (ended_) return;
    ended_ = true;
    if (auto* panel = loadingScreen.get()) panel->SetActive(true);
    ended.Invoke();
}
