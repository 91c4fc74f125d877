#pragma once
// The short light of a flash or a blast: bright when the effect starts, fading to nothing over
// `length` seconds, then off. With `follow` set it restarts each time that effect plays (a
// muzzle flash, played on every shot); without, each time the object is shown (a pooled or
// spawned blast).
#include "platform/core/Object.hpp"

namespace sv {
class Light;
class ParticleSystem;
}  // namespace sv

class EffectLight : public sv::Component {
  public:
    sv::Ref<sv::Light> light;
    sv::Ref<sv::ParticleSystem> follow;
    float length = 0.06f;
    float peak = 3;

    bool lit() const;

    void OnEnabled() override;
    // After the frame's shots, so a flash lights up in the frame it is fired.
    void OnLateFrame() override;

  private:
    float age_ = 0;
};
