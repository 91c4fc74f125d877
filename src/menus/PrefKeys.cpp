/*
 * Supplies the numbered preference keys and a typed list of the fixed ones. The builders must
 * spell keys exactly like the constants, because both reach the same entries: SelectedWeapon(1)
 * and SelectedWeapon1 name one value. Changing a spelling would orphan what players have already
 * saved.
 */
#include "menus/PrefKeys.hpp"

namespace menus {

namespace prefkey {
std::string Weapon(int n) {
    return "Weapon" + std::to_string(n);
}
std::string WeaponSkinNo(int n, int s) {
    // The text between the numbers keeps pairs apart: weapon 1 with skin 12 and weapon 11 with
    // skin 2 give different keys.
    return "Weapon" + std::to_string(n) + "SkinNo" + std::to_string(s);
}
std::string WeaponSkin(int n) {
    return "Weapon" + std::to_string(n) + "Skin";
}
std::string Env(int chapter) {
    // Chapters count from 1, matching the constants Env1 to Env5.
    return "Env" + std::to_string(chapter);
}
std::string Chap(int chapter) {
    return "Chap" + std::to_string(chapter);
}
std::string SelectedWeapon(int slot) {
    return "SelectedWeapon" + std::to_string(slot);
}
std::string GName(int i) {
    return "G" + std::to_string(i) + "Name";
}
}  // namespace prefkey

std::span<const KnownPref> KnownPrefs() {
    using T = sv::Prefs::Type;
    // Static, because the returned span points into the table and must outlive the call. The flag
    // has to agree with InitialiseMenuStartKeys: Env1 to Env3 are true as EnvOpenChapters is 3,
    // and PlayerName is false as the start merely checks for it. Numbered keys without a constant,
    // such as those of weapons and skins, are not listed.
    static constexpr KnownPref kTable[] = {
        {prefkey::Cash, T::Int, true},
        {prefkey::Sensitivity, T::Float, true},
        {prefkey::Tick, T::Int, true},
        {prefkey::Tick2, T::Int, true},
        {prefkey::StaticJoystick, T::Int, true},
        {prefkey::PlayerID, T::Text, true},
        {prefkey::PlayerName, T::Text, false},
        {prefkey::PlayerLevel, T::Int, true},
        {prefkey::PlayerLevelProgress, T::Int, true},
        {prefkey::TotalKills, T::Int, true},
        {prefkey::TotalHeadShots, T::Int, true},
        {prefkey::TotalGrenades, T::Int, true},
        {prefkey::TotalMedkits, T::Int, true},
        {prefkey::MusicVolume, T::Float, true},
        {prefkey::SoundVolume, T::Float, true},
        {prefkey::SelectedWeapon0, T::Int, true},
        {prefkey::SelectedWeapon1, T::Int, true},
        {prefkey::SelectedWeapon2, T::Int, true},
        {prefkey::Env1, T::Int, true},
        {prefkey::Env2, T::Int, true},
        {prefkey::Env3, T::Int, true},
        {prefkey::Env4, T::Int, false},
        {prefkey::Env5, T::Int, false},
        {prefkey::LastPlayedLevel, T::Int, false},
        {prefkey::GamePlayTutorial, T::Int, false},
        {prefkey::WeaponTutorial, T::Int, false},
        {prefkey::EndlessMode, T::Int, false},
        {prefkey::Level, T::Int, false},
        {prefkey::RateUs, T::Int, false},
        {prefkey::RateCount, T::Int, false},
        {prefkey::ColorBlindMode, T::Int, false},
        {prefkey::InterfaceScale, T::Float, false},
    };
    return kTable;
}

}  // namespace menus
