#pragma once
// Every preference key the game uses, and the value each one starts with on a fresh install.
// Include this instead of spelling a key by hand: a mistyped key silently reads as 0.
//
// The store's own rule applies to any key that is absent: an integer reads 0, a float 0.0 and
// text "". The values in prefdefault are what the main menu writes for a key that is still
// absent when it starts (see MenuStartKeys.hpp).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Prefs.hpp"

namespace menus {

namespace prefkey {
inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view Sensitivity = "Sensitivity";
inline constexpr std::string_view Tick = "Tick";
inline constexpr std::string_view Tick2 = "Tick2";
inline constexpr std::string_view StaticJoystick = "StaticJoystick";
inline constexpr std::string_view PlayerID = "PlayerID";
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr std::string_view PlayerLevel = "PlayerLevel";
inline constexpr std::string_view PlayerLevelProgress = "PlayerLevelProgress";
inline constexpr std::string_view TotalKills = "TotalKills";
inline constexpr std::string_view TotalHeadShots = "TotalHeadShots";
inline constexpr std::string_view TotalGrenades = "TotalGrenades";
inline constexpr std::string_view TotalMedkits = "TotalMedkits";
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view SelectedWeapon0 = "SelectedWeapon0";
inline constexpr std::string_view SelectedWeapon1 = "SelectedWeapon1";
inline constexpr std::string_view SelectedWeapon2 = "SelectedWeapon2";
inline constexpr std::string_view Env1 = "Env1";
inline constexpr std::string_view Env2 = "Env2";
inline constexpr std::string_view Env3 = "Env3";
inline constexpr std::string_view Env4 = "Env4";
inline constexpr std::string_view Env5 = "Env5";
inline constexpr std::string_view LastPlayedLevel = "LastPlayedLevel";
inline constexpr std::string_view GamePlayTutorial = "GamePlayTutorial";
inline constexpr std::string_view WeaponTutorial = "WeaponTutorial";
inline constexpr std::string_view EndlessMode = "EndlessMode";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view RateUs = "RateUs";
inline constexpr std::string_view RateCount = "RateCount";
// Our own display options beside the settings above: 1 switches every team and state colour to
// the palette that stays distinct without red/green hue; the interface scale multiplies the
// HUD and menu layout (1.0 is the designed size).
inline constexpr std::string_view ColorBlindMode = "ColorBlindMode";
inline constexpr std::string_view InterfaceScale = "InterfaceScale";

// Keys built from parts: the literal pieces joined with the decimal numbers.
std::string Weapon(int n);               // "Weapon3": "Unlocked" when weapon 3 is owned
std::string WeaponSkinNo(int n, int s);  // "Weapon3SkinNo1": "Unlocked" when that skin is owned
std::string WeaponSkin(int n);           // "Weapon3Skin": index of the skin equipped on weapon 3
std::string Env(int chapter);            // "Env2": highest unlocked level of chapter 2
std::string Chap(int chapter);           // "Chap2": "Unlocked" when chapter 2 is open
std::string SelectedWeapon(int slot);    // "SelectedWeapon0" .. "SelectedWeapon2"
std::string GName(int i);                // "G0Name": name of green-team bot i
}  // namespace prefkey

namespace prefdefault {
// Written by the menu start when absent.
inline constexpr int32_t Cash = 10000;
inline constexpr float Sensitivity = 1.0f;
inline constexpr int32_t Tick = 1;
inline constexpr int32_t Tick2 = 1;
inline constexpr int32_t StaticJoystick = 1;
inline constexpr int32_t PlayerLevel = 0;
inline constexpr int32_t PlayerLevelProgress = 0;
inline constexpr int32_t TotalKills = 0;
inline constexpr int32_t TotalHeadShots = 0;
inline constexpr int32_t TotalGrenades = 5;
inline constexpr int32_t TotalMedkits = 5;
inline constexpr float MusicVolume = 0.6f;
inline constexpr float SoundVolume = 1.0f;
inline constexpr int32_t SelectedWeapon0 = 0;
inline constexpr int32_t SelectedWeapon1 = 7;
inline constexpr int32_t SelectedWeapon2 = 3;
// Chapters 1 to 3 start with their first level open; Env4 and Env5 stay absent (0).
inline constexpr int32_t EnvOpenChapters = 3;
inline constexpr int32_t EnvFirstLevel = 1;
// Weapons every player owns, re-granted at every menu start.
inline constexpr int32_t OwnedWeapons[] = {0, 3, 7};

// Not written at start: an absent key means these (an absent float reads 0, so readers of the
// scale treat a missing key as 1.0).
inline constexpr int32_t ColorBlindMode = 0;
inline constexpr float InterfaceScale = 1.0f;

// The text of an owned weapon, skin or open chapter.
inline constexpr std::string_view Unlocked = "Unlocked";
}  // namespace prefdefault

// Campaign shape shared by the menu, the match and the star file.
namespace campaign {
inline constexpr int Chapters = 5;
inline constexpr int LevelsPerChapter = 20;
inline constexpr int Levels = Chapters * LevelsPerChapter;  // global numbers 1..100
inline constexpr int GlobalLevel(int chapter, int level) {
    return (chapter - 1) * LevelsPerChapter + level;
}
inline constexpr int StarIndex(int globalLevel) {
    return globalLevel - 1;
}
}  // namespace campaign

// A key with a fixed name, its type and whether the menu start gives it a value.
struct KnownPref {
    std::string_view key;
    sv::Prefs::Type type;
    bool writtenAtMenuStart;
};
// Every key with a fixed name, in the order of the table above.
std::span<const KnownPref> KnownPrefs();

}  // namespace menus
