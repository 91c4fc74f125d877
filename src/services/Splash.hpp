#pragma once
// The start-up scene's title sequence: plays the splash video with its sound, leaves the last
// picture up when it ends and brings in the loading screen a moment later. Moving on to the
// menu is the start-up's business, not the video's.
#include "platform/core/Object.hpp"
#include "platform/core/Signal.hpp"

namespace sv {
class VideoPlayer;
}

class Splash : public sv::Component {
  public:
    sv::Ref<sv::VideoPlayer> VP;
    sv::Ref<sv::SceneObject> splashImg;      // the still picture once the video is over
    sv::Ref<sv::SceneObject> RawImg;         // the surface the video shows on
    sv::Ref<sv::SceneObject> AudioSource;    // carries the splash sound's audio source
    sv::Ref<sv::SceneObject> loadingScreen;  // carries the loading bar

    // How long the still stays alone before the loading screen comes in.
    static constexpr float kLoadingScreenDelay = 3;

    // Raised once, when the loading screen has been shown: what a start-up that waits for the
    // title sequence listens to.
    sv::Signal<> ended;
    bool hasEnded() const { return ended_; }

    void ActiveLoadingScreen();

    void OnCreate() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Subscribe();
    void Unsubscribe();
    void OnPrepared();
    void OnEndReached();

    sv::ListenerId preparedId_ = 0, endId_ = 0;
    bool endSeen_ = false;
    bool ended_ = false;
};
