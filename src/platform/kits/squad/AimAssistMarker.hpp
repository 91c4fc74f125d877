#pragma once
// The big box round a soldier's body that the player's aim assist locks onto. It lives on its
// own child object, which is shown while the setting is on; the aim assist itself hides it for
// a moment after a lock.
#include "platform/core/Object.hpp"

namespace sv::squad {

class AimAssistMarker : public Component {
  public:
    void Switch(bool on) { object().SetActive(on); }
    bool isOn() const { return object().activeSelf(); }
};

}  // namespace sv::squad
