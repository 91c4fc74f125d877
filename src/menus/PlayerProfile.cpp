#include "menus/PlayerProfile.hpp"

#include "menus/MainMenuManager.hpp"
#include "menus/PlayerIdentity.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Text.hpp"

namespace {
namespace key = menus::prefkey;
constexpr int kNameLimit = 20;

void Show(const sv::Ref<sv::SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->SetActive(on);
}
// The profile's own contents: children 0 and 1 of its panel.
void ShowContents(sv::SceneObject& panel, bool on) {
    for (int i = 0; i < 2 && i < panel.transform().childCount(); ++i)
        panel.transform().GetChild(i)->object().SetActive(on);
}
}  // namespace

void PlayerProfile::OnCreate() {
    Expose("OnClick", &PlayerProfile::OnClick);
    if (auto* f = nameField.get()) f->SetCharacterLimit(kNameLimit);
}

void PlayerProfile::OpenFirstEntry() {
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (menu) Show(menu->Header, false);
    object().SetActive(true);
    ShowContents(object(), false);
    Show(EnterNamePanel, true);
}

void PlayerProfile::OnClick(const std::string& name) {
    MainMenuManager* menu = MainMenuManager::instance.get();
    sv::Prefs& prefs = sv::Preferences();
    auto finishFirstEntry = [&] {
        if (menu) {
            menu->RefreshMenuTexts();
            Show(menu->Header, true);
        }
        ShowContents(object(), true);
        Show(EnterNamePanel, false);
        object().SetActive(false);
    };
    if (name == "Save") {
        if (menu) menu->PlaySound(menu->maiMenuClick);
        const std::string entered = nameField ? nameField->text() : std::string();
        if (!nameField || nameField->length() <= 3) {
            Show(msgPanel, true);
            return;
        }
        const bool existed = prefs.Has(key::PlayerName);
        prefs.SetString(key::PlayerName, entered);
        if (existed) {
            if (menu) menu->RefreshMenuTexts();
            if (auto* t = playerNameText.get()) t->SetText(entered);
            Show(EnterNamePanel, false);
        } else {
            finishFirstEntry();
        }
        if (auto* t = totalCharactersText.get())
            t->SetText(std::to_string(nameField->length()) + "/" + std::to_string(kNameLimit));
    } else if (name == "Cancel") {
        if (menu) menu->PlaySound(menu->backClip);
        if (prefs.Has(key::PlayerName)) {
            Show(EnterNamePanel, false);
            return;
        }
        prefs.SetString(key::PlayerName, menus::GenerateFallbackPlayerName());
        finishFirstEntry();
    }
}
