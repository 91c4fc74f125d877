#pragma once
// Aim assist: pulls the view toward enemies near the aim while the setting is on.
#include "platform/core/Object.hpp"

class LookAtScript : public sv::Component {
public:
    bool isAimAssistOn = false;
};
