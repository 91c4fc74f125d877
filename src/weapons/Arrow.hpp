#pragma once
// The crossbow bolt: flies under physics, sticks where it lands, and hurts a soldier by the
// body zone it struck.
#include "platform/core/Object.hpp"

class Crosshair;

class arrow : public sv::Component {
  public:
    float speed = 100;  // launch speed, for the record: the launch impulse sets the flight
    int damage = 50;
    sv::Ref<Crosshair> crosshair;

    void OnCreate() override;
    void OnContactBegin(const sv::Contact& contact) override;

  private:
    bool landed_ = false;
};
