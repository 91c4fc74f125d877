#pragma once
// Where the input facade gets player input from. The scenes carry one StandaloneController.
#include <string_view>

#include "player/Singleton.hpp"

class InputController : public Singleton<InputController> {
  public:
    virtual float GetAxis(std::string_view axisName) = 0;
    virtual float GetAxisRaw(std::string_view axisName) = 0;
    virtual bool GetButtonDown(std::string_view butoonName) = 0;
    virtual bool GetButton(std::string_view buttonName) = 0;
    virtual bool GetButtonUp(std::string_view buttonName) = 0;
};

// Player one of the named-axis mapping layer, names passed through unchanged. Names the
// active configuration lacks answer 0 or false (the mapping layer logs them once).
class StandaloneController : public InputController {
  public:
    float GetAxis(std::string_view axisName) override;
    float GetAxisRaw(std::string_view axisName) override;
    bool GetButtonDown(std::string_view butoonName) override;
    bool GetButton(std::string_view buttonName) override;
    bool GetButtonUp(std::string_view buttonName) override;
};
