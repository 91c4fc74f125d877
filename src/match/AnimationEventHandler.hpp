#pragma once
// The complete panel's stars: they come in one after another as the panel opens, each with its
// sound. The reveal raises the star events on AnimationEventHandler, which plays the second and
// third stars' sounds only for stars the match earned.
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

class AnimationEventHandler : public sv::Component {
  public:
    // The clips the events name.
    std::vector<std::pair<std::string, sv::AudioClipPtr>> clips;

    void PlaySound(const std::string& clip);
    void PlayStar2Sound(const std::string& clip);
    void PlayStar3Sound(const std::string& clip);

    void OnCreate() override;

  private:
    sv::AudioClipPtr Find(const std::string& name) const;
};

// Pops the three star places in turn (0.3 s, 0.65 s, 1.0 s after the panel opens; the earned
// ones show their star) and raises the handler's events as each comes.
class StarsReveal : public sv::Component {
  public:
    std::vector<sv::Ref<sv::Transform>> stars;  // the three places, in order
    std::string clip1 = "ui_star_1", clip2 = "ui_star_2", clip3 = "ui_star_3";

    void OnEnabled() override;

  private:
    sv::Routine Reveal();
};
