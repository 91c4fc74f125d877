#pragma once
// The tag of the ground under an object (footsteps pick their sounds by it); it keeps the last
// tag seen while the object is in the air.
#include <string>

#include "platform/core/Object.hpp"

class GetCollisionTag : public sv::Component {
  public:
    std::string contactTag;

    void OnFrame() override;
};
