#pragma once
// The heads-up display's ammunition and weapon texts.
#include "platform/core/Object.hpp"

class HUDManager : public sv::Component {
public:
    sv::Ref<sv::SceneObject> bulletCount;  // text object: rounds in the magazine
    sv::Ref<sv::SceneObject> clipCount;    // text object: reserve
};
