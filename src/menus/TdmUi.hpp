#pragma once
// The team deathmatch lobby of the menu. For now it holds no slots: once the teams are
// "ready" (totalTimeToStartTDM after the lobby shows) it hands over to the pre-combat panel.
#include "platform/core/Object.hpp"

class TdmUi : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> preCombatPanel;
    float totalTimeToStartTDM = 2.0f;

    void OnCreate() override;
    void OnEnabled() override;
    void AllPalyersReady();
};
