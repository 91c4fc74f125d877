#pragma once
// Makes the extra players' game-pad axes from player one's: every axis named "..._P1" of the
// configuration is copied as "..._P2", "..._P3" ... for the next pads. Acts once, at creation.
#include <string>

#include "platform/core/Object.hpp"

class CloneControllerConfiguration : public sv::Component {
  public:
    std::string _inputConfiguration;
    int _numberOfClones = 1;

    void OnCreate() override;
};
