// Panels that other parts of the game fill in: each is the real panel object, titled and with
// a way back, so the menu's flow already runs through it.
#include "content/art/GameAudio.hpp"
#include "content/menu/MenuPanels.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/TdmUi.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/Control.hpp"

namespace content::menu {

namespace {
// The menu's back button is shown over the weapon store, skins and the profile; the store and
// the settings hide it and carry their own.
sv::SceneObject& PanelWithBack(MenuBuild& b, const std::string& name, const std::string& title,
                               bool ownBack) {
    return PanelUnderHeader(b, name, title, ownBack);
}
}  // namespace

void BuildLaterPanels(MenuBuild& b) {
    MainMenuManager& m = b.menu;
    // Weapon store and loadout: laid out shown; the start-up hides it a moment later.
    BuildWeaponStore(b);
    BuildSkinsPanel(b);
    BuildItemStorePanel(b);
    BuildSettingsPanel(b);
    BuildProfilePanel(b);

    // The rating prompt: "later" closes it until three more levels are won.
    auto& rating = FullPanel(b.canvas, "RatingPanel", "ENJOYING SARVORAK?");
    auto& later = MakeButton(rating.transform(), "RateLater", "LATER", {0.5f, 0}, {0, 60}, {220, 64});
    sv::Ref<sv::SceneObject> ratingRef(&rating);
    later.Get<sv::Button>()->onClick.AddPersistentListener(
        [ratingRef] {
            sv::Prefs& prefs = sv::Preferences();
            if (prefs.GetInt(menus::prefkey::RateUs) != 1) prefs.SetInt(menus::prefkey::RateCount, 0);
            if (auto* r = ratingRef.get()) r->SetActive(false);
        },
        &m);
    m.RatingPanel = &rating;

    // Team deathmatch lobby: hands over to the pre-combat panel once the teams are ready.
    BuildTdmLobbyPanel(b);
}

}  // namespace content::menu
