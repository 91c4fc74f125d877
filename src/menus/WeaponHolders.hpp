#pragma once
// The HUD's weapon holder labels and the weapon pickups lying in a level.
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

namespace sv {
class Collider;
}

// On a holder's ammunition label group (child 0 the magazine text, child 2 the reserve): keeps
// the numbers of weapon `numOfGun` and turns the labels, the picture and the frame red while
// the weapon has no rounds left, white otherwise.
class ChangeUIGunsClr : public sv::Component {
  public:
    int numOfGun = 0;
    sv::Ref<sv::SceneObject> Gun, Outline;  // the holder's pictures and its frame
    sv::Color whiteColor = sv::Color::White(), redColor{0.95f, 0.2f, 0.15f, 1};
    int frames = 0;

    void OnStart() override;
    void OnFrame() override;
    // Writes the numbers now and colours the holder.
    void Refresh(bool colour);
};

// A weapon lying in the level: spins, and hands the player weapon `gunNum` with a fresh
// magazine of 15 to 30 rounds and nothing in reserve when he walks into it.
class RotateObject : public sv::Component {
  public:
    float speed = 2;  // degrees a frame about the vertical
    float time = 30;
    bool isDestroy = true;
    int gunNum = 6;

    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerBegin(sv::Collider& other) override;
};
