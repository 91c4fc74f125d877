/*
 * Shows the saved progress on the profile panel and handles the name entry on top of it. Being
 * enabled leads to Refresh, which copies the preferences into the widgets. OpenFirstEntry and
 * OnClick cover two cases told apart by whether PlayerName is stored: a first entry takes over the
 * whole panel and closes it at the end, while an edit closes just the entry.
 */
#include "menus/PlayerProfile.hpp"

#include "menus/MainMenuManager.hpp"
#include "menus/PlayerIdentity.hpp"
#include "menus/PlayerName.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/RefSteps.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextField.hpp"

namespace {
namespace key = menus::prefkey;

using sv::Show;
using sv::SetText;
// The profile's own contents: children 0 and 1 of its panel.
void ShowContents(sv::SceneObject& panel, bool on) {
    // Copes with a panel of fewer than two children; children from index 2 on keep their state.
    for (int i = 0; i < 2 && i < panel.transform().childCount(); ++i)
        panel.transform().GetChild(i)->object().SetActive(on);
}
// Spaces around a name are not part of it (a name of spaces alone is no name).
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    // Text of blanks alone must stop here, as there would be no first or last character to cut at.
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}
}  // namespace

void PlayerProfile::OnCreate() {
    // The first panel created keeps the slot; a later one does not replace it.
    if (!instance) instance = this;
    Expose("OnClick", &PlayerProfile::OnClick);
    if (auto* f = inputText.get()) f->SetCharacterLimit(menus::kNameLimit);
}

void PlayerProfile::OnDestroyed() {
    // Another panel being destroyed must not clear the registered one.
    if (instance.get() == this) instance = nullptr;
}

void PlayerProfile::OnEnabled() {
    Refresh();
}

void PlayerProfile::Refresh() {
    sv::Prefs& prefs = sv::Preferences();
    // 1. Owned weapons can be pressed.
    for (size_t n = 0; n < weapons.size(); ++n)
        if (auto* b = weapons[n].get())
            b->SetInteractable(prefs.GetString(key::Weapon(static_cast<int>(n))) ==
                               menus::prefdefault::Unlocked);
    // 2.
    const std::string name = prefs.GetString(key::PlayerName);
    // The label gets the escaped name, while the counter below measures the raw one, since
    // escaping could change the length.
    SetText(playerNameText, menus::NameForLabel(name));
    SetText(playerID, prefs.GetString(key::PlayerID));
    // 3.
    const int level = prefs.GetInt(key::PlayerLevel);
    const int progress = prefs.GetInt(key::PlayerLevelProgress);
    // Each level needs 330 more than the one before: 880 at level 0, 1210 at level 1, 1540 at
    // level 2.
    const int maximum = level * 330 + 880;
    // The maximum is set first, so the value meets the range of the current level and not an
    // earlier one.
    if (auto* s = playerLevelProgressSlider.get()) {
        s->SetMaxValue(static_cast<float>(maximum));
        s->SetValue(static_cast<float>(progress));
    }
    SetText(playerLevelProgressText, std::to_string(progress) + "/" + std::to_string(maximum));
    // 4.
    SetText(playerLevelText, std::to_string(level));
    SetText(totalKillsText, std::to_string(prefs.GetInt(key::TotalKills)));
    SetText(totalHeadShotsText, std::to_string(prefs.GetInt(key::TotalHeadShots)));
    // 5.
    SetText(totalCharactersText, menus::NameCounterText(name));
}

void PlayerProfile::OpenFirstEntry() {
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (menu) Show(menu->Header, false);
    object().SetActive(true);
    // Hides the profile behind the entry; finishFirstEntry brings it back.
    ShowContents(object(), false);
    Show(EnterNamePanel, true);
    // The keyboard goes straight to the field: the player can type at once.
    if (auto* f = inputText.get()) f->ActivateInputField();
}

void PlayerProfile::OnClick(const std::string& name) {
    MainMenuManager* menu = MainMenuManager::instance.get();
    sv::Prefs& prefs = sv::Preferences();
    // Shared end of a first entry by Save or Cancel. The contents are switched back on before the
    // panel closes, so that its next opening shows the profile.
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
        // A missing field counts as empty text, which is then refused as too short.
        const std::string entered = inputText ? Trimmed(inputText->text()) : std::string();
        if (!menus::NameAccepted(entered)) {
            Show(msgPanel, true);
            // The entry stays open and the stored name is untouched.
            return;
        }
        // Must be read before the write below, after which the key always exists.
        const bool existed = prefs.Has(key::PlayerName);
        prefs.SetString(key::PlayerName, entered);
        if (existed) {
            if (menu) menu->RefreshMenuTexts();
            // The panel stays open after an edit, so no new enabling refreshes the label; it is
            // updated here.
            SetText(playerNameText, menus::NameForLabel(entered));
            Show(EnterNamePanel, false);
        } else {
            finishFirstEntry();
        }
        SetText(totalCharactersText, menus::NameCounterText(entered));
    } else if (name == "Cancel") {
        if (menu) menu->PlaySound(menu->backClip);
        // With a stored name this was an edit: the typed text is dropped and the old name kept.
        if (prefs.Has(key::PlayerName)) {
            Show(EnterNamePanel, false);
            return;
        }
        // Storing a name here also means the next menu start no longer asks for one.
        prefs.SetString(key::PlayerName, menus::GenerateFallbackPlayerName());
        finishFirstEntry();
    }
}
