#pragma once
// Saved settings read for use. The store gives back whatever the file holds; a value that is
// well formed but unusable (a volume of 7, a sensitivity of NaN, a loadout slot of -5) would
// spoil every match, so the game's readers of these keys go through here: a value outside its
// range is clamped to it, one with no sensible place in it (NaN, infinity, an unknown weapon) is read as
// the key's default, and either way the store logs one warning naming the key. Nothing is
// written back: the file keeps what it holds until the player saves a setting.
#include <string>

#include "menus/PrefKeys.hpp"

namespace sv {
class Prefs;
}

namespace menus {

// The ranges of the settings sliders; the settings panels give their sliders these ends.
namespace prefrange {
inline constexpr float SensitivityMin = 0.1f;
inline constexpr float SensitivityMax = 5.0f;
inline constexpr float VolumeMin = 0.0f;
inline constexpr float VolumeMax = 1.0f;
// Weapon numbers of the backup slot (the pistols); the two main slots hold 3 and up.
inline constexpr int BackupFirst = 0;
inline constexpr int BackupLast = 2;
inline constexpr int MainFirst = 3;
}  // namespace prefrange

// Look sensitivity, within SensitivityMin..SensitivityMax; absent reads the default 1.
float ReadSensitivity(const sv::Prefs& prefs);
// Music and effects volume, within 0..1; absent reads 0 (the store's rule; the menu start
// writes the defaults).
float ReadMusicVolume(const sv::Prefs& prefs);
float ReadSoundVolume(const sv::Prefs& prefs);
// The weapon number in loadout slot 0..2 ("SelectedWeapon" slot), given how many weapons the
// weapon table holds (the last one, the grenade, goes in no slot). Absent or unusable reads
// the slot's default (0, 7, 3).
int ReadSelectedWeapon(const sv::Prefs& prefs, int slot, int tableWeapons);
// Whether weapon `weapon` is owned: its "Weapon" key holds "Unlocked".
bool WeaponOwned(const sv::Prefs& prefs, int weapon);

}  // namespace menus
