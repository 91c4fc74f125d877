// The panels after the pre-combat one, in drawing order: the stores, settings and profile
// through their own builders, then the rating prompt.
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
