// The panels after the pre-combat one, in drawing order: the stores, settings and profile
// through their own builders, then the rating prompt.
#include "content/art/GameAudio.hpp"
#include "content/menu/MenuPanels.hpp"
#include "content/menu/RatingPanel.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/TdmUi.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace content::menu {

void BuildLaterPanels(MenuBuild& b) {
    // Weapon store and loadout: laid out shown; the start-up hides it a moment later.
    BuildWeaponStore(b);
    BuildSkinsPanel(b);
    BuildItemStorePanel(b);
    BuildSettingsPanel(b);
    BuildProfilePanel(b);

    // The rating prompt, up after a few won levels.
    BuildRatingPanel(b);

    // Team deathmatch lobby: hands over to the pre-combat panel once the teams are ready.
    BuildTdmLobbyPanel(b);
}

}  // namespace content::menu
