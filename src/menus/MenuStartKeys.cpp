/*
 * Fills the preference store with starting values and reports whether a name is still to be
 * entered. Most keys go through two helpers that write when the key is absent, so saved progress
 * survives. The ownership texts are instead written on every call.
 */
#include "menus/MenuStartKeys.hpp"

#include "menus/PlayerIdentity.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"

namespace menus {

namespace {
void IntIfAbsent(sv::Prefs& p, std::string_view key, int32_t v) {
    if (!p.Has(key)) p.SetInt(key, v);
}
void FloatIfAbsent(sv::Prefs& p, std::string_view key, float v) {
    if (!p.Has(key)) p.SetFloat(key, v);
}
}  // namespace

MenuStartKeys InitialiseMenuStartKeys(std::string_view chars, std::span<const int> weaponNumbers) {
    namespace k = prefkey;
    namespace d = prefdefault;
    sv::Prefs& p = sv::Engine::Current().prefs;
    MenuStartKeys result;

    IntIfAbsent(p, k::Cash, d::Cash);
    FloatIfAbsent(p, k::Sensitivity, d::Sensitivity);
    IntIfAbsent(p, k::Tick, d::Tick);
    IntIfAbsent(p, k::Tick2, d::Tick2);
    IntIfAbsent(p, k::StaticJoystick, d::StaticJoystick);

    // The random source is drawn from just when the identifier is missing, so an existing one is
    // kept and costs no draws.
    if (!p.Has(k::PlayerID)) p.SetString(k::PlayerID, GeneratePlayerID(chars));

    // Tested but not written here, so the request repeats at each start until a name is saved.
    result.openNameEntry = !p.Has(k::PlayerName);

    IntIfAbsent(p, k::PlayerLevel, d::PlayerLevel);
    IntIfAbsent(p, k::PlayerLevelProgress, d::PlayerLevelProgress);
    IntIfAbsent(p, k::TotalKills, d::TotalKills);
    IntIfAbsent(p, k::TotalHeadShots, d::TotalHeadShots);
    IntIfAbsent(p, k::TotalGrenades, d::TotalGrenades);
    IntIfAbsent(p, k::TotalMedkits, d::TotalMedkits);
    FloatIfAbsent(p, k::MusicVolume, d::MusicVolume);
    FloatIfAbsent(p, k::SoundVolume, d::SoundVolume);

    for (int n : d::OwnedWeapons) p.SetString(k::Weapon(n), d::Unlocked);

    // The defaults 0, 7 and 3 are all among the weapons granted above, so a fresh loadout is
    // owned.
    IntIfAbsent(p, k::SelectedWeapon0, d::SelectedWeapon0);
    IntIfAbsent(p, k::SelectedWeapon1, d::SelectedWeapon1);
    IntIfAbsent(p, k::SelectedWeapon2, d::SelectedWeapon2);

    // Writes Env1 to Env3; a saved value such as 8 in Env2 stays.
    for (int c = 1; c <= d::EnvOpenChapters; ++c) IntIfAbsent(p, k::Env(c), d::EnvFirstLevel);

    for (int n : weaponNumbers) p.SetString(k::WeaponSkinNo(n, 0), d::Unlocked);
    return result;
}

}  // namespace menus
