#pragma once
// The player's profile panel: name, identifier, level with the progress toward the next one,
// lifetime kills and head-shots, and the weapons owned, read afresh each time it is shown.
// It also answers the name entry: "Save" keeps a name of more than three characters,
// "Cancel" closes an edit or gives a first-time player a numbered name.
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

namespace sv {
class TextField;
class Text;
class Slider;
class Control;
}  // namespace sv

class PlayerProfile : public sv::Component {
  public:
    static inline sv::Ref<PlayerProfile> instance;

    // One button per weapon number (weapons[n] for weapon n; empty entries are skipped).
    std::vector<sv::Ref<sv::Control>> weapons;
    sv::Ref<sv::Text> playerID, playerNameText, playerLevelProgressText, playerLevelText, totalKillsText,
        totalHeadShotsText, totalCharactersText;
    sv::Ref<sv::TextField> inputText;
    sv::Ref<sv::SceneObject> msgPanel;
    sv::Ref<sv::Slider> playerLevelProgressSlider;
    // The name entry (the menu's EnterNamePanel).
    sv::Ref<sv::SceneObject> EnterNamePanel;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDestroyed() override;
    // "Save" and "Cancel" of the name entry.
    void OnClick(const std::string& name);
    // The menu's start-up without a name: only the name entry is shown.
    void OpenFirstEntry();
    // Reads everything the panel shows from the saved progress.
    void Refresh();
};
