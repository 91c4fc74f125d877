#pragma once
// Small components of the menu scene, each configured by the scene builder.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Pointer.hpp"

// Spins its object by fixed degrees every frame (glows behind buttons); per frame, not per
// second, so a slow machine spins slower.
class RotateGlow : public sv::Component {
  public:
    float speedX = 0, speedY = 0, speed = 1;
    void OnFrame() override;
};

// Slides its object toward a point, at most speed x 100 units a second, until within 0.1.
class MoveTowardsForUi : public sv::Component {
  public:
    sv::Vector3 targetPos{0};
    float speed = 5;
    void OnFrame() override;
};

// Draws a line of width 3 through its check points, in list order, flat on z = 0.
class UILine : public sv::Component {
  public:
    std::vector<sv::Ref<sv::Transform>> checkPoits;
    void OnCreate() override;
};

// Re-parents its object shortly after it starts and takes the pose of GunPos (a weapon shown in
// a hand in the menu).
class SetParent : public sv::Component {
  public:
    sv::Ref<sv::Transform> parent;
    sv::Ref<sv::Transform> GunPos;
    void OnCreate() override;
    void OnStart() override;
    void Attach();
};

// On the level list area: a touch tells the menu the player took over the list.
class Click : public sv::Component, public sv::PointerListener {
  public:
    uint8_t PointerKinds() const override { return static_cast<uint8_t>(sv::PointerKind::Down); }
    void OnPointerDown(sv::PointerEvent& e) override;
};

// Lets touches pass through the transparent parts of a button's picture.
class ignoreTransparentBtn : public sv::Component {
  public:
    void OnCreate() override;
};

// On an animated menu object: the animation's events reach the menu controller by name.
class MenuAnimationEvents : public sv::Component {
  public:
    void OnCreate() override;
};
