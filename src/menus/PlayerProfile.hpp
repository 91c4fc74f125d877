#pragma once
// The player profile's name entry, as far as the menu's first run needs it: the entry opens
// when there is no name yet, "Save" keeps a name of more than three characters, "Cancel"
// gives a first-time player a numbered name. The profile's statistics fill this panel later.
#include <string>

#include "platform/core/Object.hpp"

namespace sv {
class TextField;
class Text;
}  // namespace sv

class PlayerProfile : public sv::Component {
  public:
    sv::Ref<sv::SceneObject> EnterNamePanel, msgPanel;
    sv::Ref<sv::TextField> nameField;
    sv::Ref<sv::Text> playerNameText, totalCharactersText;

    void OnCreate() override;
    // "Save" and "Cancel" of the name entry.
    void OnClick(const std::string& name);
    // The menu's start-up without a name: only the name entry is shown.
    void OpenFirstEntry();
};
