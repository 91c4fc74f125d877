// The profile side of the menu: a new name for a player who has one.
#include "menus/MainMenuManager.hpp"
#include "menus/PlayerProfile.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextField.hpp"

void MainMenuManager::EditName() {
    PlaySound(maiMenuClick);
    PlayerProfile* profile = playerProfilePanel ? playerProfilePanel->Get<PlayerProfile>() : nullptr;
    sv::TextField* field = profile ? profile->inputText.get() : nullptr;
    if (field) field->SetText("");
    sv::SceneObject* entry = EnterNamePanel.get();
    if (!entry) return;
    entry->SetActive(true);
    if (field) field->ActivateInputField();
    // Child 0 holds the entry's content: its child 0 greets a first-time player, child 1 is the
    // title.
    sv::Transform* content = entry->transform().childCount() > 0 ? entry->transform().GetChild(0) : nullptr;
    if (!content) return;
    if (content->childCount() > 0) content->GetChild(0)->object().SetActive(false);
    if (content->childCount() > 1)
        if (auto* title = content->GetChild(1)->object().Get<sv::Text>()) title->SetText("EDIT NAME");
}
