#pragma once
// Tells the player, once per run, that progress is no longer being saved (a full disk, a
// folder the game may not write, a save file it may not read). A kept-across-scenes object
// watches the preferences store and the star file service; the first failure puts a plain
// message box over whatever is on screen, which its OK button closes. The game goes on.
#include <string>

#include "platform/core/Object.hpp"

namespace content {

class SaveFailureNotice : public sv::Component {
  public:
    // The box, built when first shown (tests read it).
    sv::SceneObject* panel = nullptr;
    std::string shownReason;

    void OnFrame() override;
    void Close();

  private:
    void Show(const std::string& reason);
    bool shown_ = false;
};

// The notice for the running engine: call once after the scenes are registered.
SaveFailureNotice& AddSaveFailureNotice();

}  // namespace content
