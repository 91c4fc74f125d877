/*
 * Composes three texts from the menu's current choice and the saved preferences.
 * MainMenuManager::otherModNum decides the first: 0 is a campaign level taken from the
 * preferences, other values use the chosen scene. Nothing is cached, and a missing label is
 * skipped.
 */
#include "menus/PreCombatInfo.hpp"

#include <cmath>

#include "match/PracticeArena.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/Text.hpp"

namespace {
namespace key = menus::prefkey;
}

void PreCombatInfo::OnEnabled() {
    sv::Prefs& prefs = sv::Preferences();
    // Environments count from 1, the list from 0; a number outside the list gives an empty name.
    auto envName = [&](int e) {
        return e >= 1 && size_t(e) <= environmentNames.size() ? environmentNames[size_t(e - 1)]
                                                              : std::string();
    };
    std::string mission;
    if (MainMenuManager::otherModNum == 0) {
        const int level = prefs.GetInt(key::LastPlayedLevel);
        // Levels are numbered through all chapters from 1, hence the shift by one: level 45 gives
        // 44 / 20 + 1 = chapter 3 and 44 % 20 + 1 = level 5, and level 20 still belongs to chapter
        // 1.
        const int chapter = (level - 1) / menus::campaign::LevelsPerChapter + 1;
        const int inChapter = (level - 1) % menus::campaign::LevelsPerChapter + 1;
        mission = "CAMPAIGN   CHAPTER " + std::to_string(chapter) + "   LEVEL " + std::to_string(inChapter) +
                  "   " + envName(chapter);
    } else {
        // A fractional sceneNum rounds up, so 1.5 means environment 2.
        const int env = static_cast<int>(std::ceil(MainMenuManager::sceneNum));
        const int mode = MainMenuManager::otherModNum;
        // Any mode other than 1 and practice is titled ENDLESS.
        const char* name = mode == 1 ? "TEAM DEATHMATCH" : mode == kPracticeModeNum ? "PRACTICE" : "ENDLESS";
        mission = std::string(name) + "   " + envName(env);
        if (mode == kPracticeModeNum) mission += "   (NO COINS, NO STARS)";
    }
    if (auto* t = missionText.get()) t->SetText(mission);
    std::string loadout;
    static const char* kSlots[] = {"BACKUP", "PRIMARY", "SECONDARY"};
    for (int s = 0; s < 3; ++s) {
        // With no names there is no weapon count to pass on, so the stored number is read directly
        // and shows as "?" below.
        const int n = weaponNames.empty()
                          ? prefs.GetInt(key::SelectedWeapon(s))
                          : menus::ReadSelectedWeapon(prefs, s, static_cast<int>(weaponNames.size()));
        const std::string name = n >= 0 && size_t(n) < weaponNames.size() ? weaponNames[size_t(n)] : "?";
        loadout += std::string(s ? "\n" : "") + "<color=orange>" + kSlots[s] + "</color>   " + name;
    }
    if (auto* t = loadoutText.get()) t->SetText(loadout);
    if (auto* t = itemsText.get())
        t->SetText("GRENADES  " + std::to_string(prefs.GetInt(key::TotalGrenades)) + "      MEDKITS  " +
                   std::to_string(prefs.GetInt(key::TotalMedkits)));
}
