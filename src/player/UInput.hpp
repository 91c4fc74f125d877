#pragma once
// The one way game code reads player input: named axes and buttons, forwarded to the input
// controller. Key-code queries go to the input layer directly.
#include <string_view>

#include "player/InputController.hpp"

class UInput {
  public:
    UInput() = delete;

    // Fetched on first use. A controller that went away with its scene is fetched again, so
    // input keeps working in the next scene.
    static inline sv::Ref<InputController> inputController;

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButtonDown(std::string_view butoonName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

  private:
    static InputController* Controller();
    // A scene without a controller is searched at most once a frame.
    static inline uint64_t missedFrame_ = UINT64_MAX;
    static inline uint64_t missedRun_ = 0;
};
