#pragma once
// Advances every active animator once per frame, at step 7 (after the frame hooks, timed calls
// and routines, before the late-frame hooks).
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"

namespace sv {

class Animator;

class AnimatorSystem : public EngineSystem {
  public:
    void Add(Animator& animator);
    size_t count() const;  // live animators

    void OnAnimate(float dt) override;
    void OnSceneLoaded(int buildIndex) override;

  private:
    void Prune();

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> snapshot_;
};

}  // namespace sv
