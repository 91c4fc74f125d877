#pragma once
// Shows the controls for the device in use: the touch controls while fingers play, a small key
// legend while keys and mouse do. The touch controls are only made see-through, never switched
// off, so the match's own showing and hiding of them, the look pad the window looks for and
// the on-screen buttons the desktop's shortcut keys press all stay as they are.
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Ref.hpp"

namespace content::battle {

class DeviceControls : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> touchControls;  // gets a UiGroup for its see-through state
    sv::Ref<sv::SceneObject> keyLegend;      // a Text, filled from the input layer's legend
    // Pointers at touch controls (the first-run guide's): see-through with them.
    std::vector<sv::Ref<sv::SceneObject>> touchHints;

    void OnStart() override;
    void OnFrame() override;
    bool touchShown() const { return touchShown_; }

  private:
    void Apply(bool touch);
    bool touchShown_ = true;
    bool applied_ = false;
};

}  // namespace content::battle
