#pragma once
// The first match's guide over the HUD: pointers at the controls with a dimmed backdrop, stepped
// through with its OK button. The match stands still while it is up; the last OK ends the
// first-run guide for good.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

class GamePlayTutorial : public sv::Component {
  public:
    std::vector<sv::Ref<sv::SceneObject>> Arrows;      // at least 5
    std::vector<sv::Ref<sv::SceneObject>> BackPanels;  // at least 3
    sv::Ref<sv::SceneObject> txt;

    void OnClickOK();

    void OnCreate() override;
    void OnEnabled() override;

  private:
    void Delay();
};
