/*
 * Turns stored preference values into ones the game can use, writing nothing back. The three float
 * settings share one helper, which tells apart an absent key, a number that is not finite and a
 * number out of range. The weapon slot reader works out its own range from the slot and the table
 * size, and falls back to a default instead of clamping.
 */
#include "menus/PrefRead.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Prefs.hpp"

namespace menus {

namespace {

std::string Text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

float ReadRanged(const sv::Prefs& prefs, std::string_view key, float lo, float hi, float fallback,
                 float absent) {
    // An absent key returns without a warning; for the volumes this value is 0, while a NaN gives
    // the setting's default.
    if (!prefs.Has(key)) return absent;
    const float v = prefs.GetFloat(key);
    // This test has to come before the range test: a NaN compares false with both ends and would
    // pass through as a valid value.
    if (!std::isfinite(v)) {
        prefs.WarnOnce(key, "is " + Text(v) + ", which no slider gives; using the default " + Text(fallback));
        return fallback;
    }
    if (v < lo || v > hi) {
        const float c = std::clamp(v, lo, hi);
        prefs.WarnOnce(key,
                       "is " + Text(v) + ", outside " + Text(lo) + ".." + Text(hi) + "; using " + Text(c));
        return c;
    }
    return v;
}

}  // namespace

float ReadSensitivity(const sv::Prefs& prefs) {
    return ReadRanged(prefs, prefkey::Sensitivity, prefrange::SensitivityMin, prefrange::SensitivityMax,
                      prefdefault::Sensitivity, prefdefault::Sensitivity);
}

float ReadMusicVolume(const sv::Prefs& prefs) {
    return ReadRanged(prefs, prefkey::MusicVolume, prefrange::VolumeMin, prefrange::VolumeMax,
                      prefdefault::MusicVolume, 0.0f);
}

float ReadSoundVolume(const sv::Prefs& prefs) {
    return ReadRanged(prefs, prefkey::SoundVolume, prefrange::VolumeMin, prefrange::VolumeMax,
                      prefdefault::SoundVolume, 0.0f);
}

int ReadSelectedWeapon(const sv::Prefs& prefs, int slot, int tableWeapons) {
    static constexpr int kDefaults[] = {prefdefault::SelectedWeapon0, prefdefault::SelectedWeapon1,
                                        prefdefault::SelectedWeapon2};
    // Keeps the index inside kDefaults: slot -1 reads slot 0, slot 5 reads slot 2.
    slot = std::clamp(slot, 0, 2);
    const std::string key = prefkey::SelectedWeapon(slot);
    const int fallback = kDefaults[slot];
    if (!prefs.Has(key)) return fallback;
    const int n = prefs.GetInt(key);
    // The grenade, last in the table, is thrown from its own button, never held in a slot.
    const int lastHeld = tableWeapons - 2;
    const int lo = slot == 0 ? prefrange::BackupFirst : prefrange::MainFirst;
    // With 12 weapons the grenade is number 11 and lastHeld is 10, so a main slot takes 3..10 and
    // the backup slot 0..2.
    const int hi = slot == 0 ? std::min(prefrange::BackupLast, lastHeld) : lastHeld;
    if (n < lo || n > hi) {
        prefs.WarnOnce(key, "is " + std::to_string(n) + ", not a weapon of this slot (" + std::to_string(lo) +
                                ".." + std::to_string(hi) + "); using the default " +
                                std::to_string(fallback));
        return fallback;
    }
    return n;
}

bool WeaponOwned(const sv::Prefs& prefs, int weapon) {
    return prefs.GetString(prefkey::Weapon(weapon)) == prefdefault::Unlocked;
}

}  // namespace menus
