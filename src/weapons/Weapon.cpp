/*
 * Makes a GUID-shaped id for each new weapon record and scales a weapon object's own loudness by
 * the saved sound volume.
 */
#include "weapons/Weapon.hpp"

#include <cstdint>
#include <cstdio>

#include "menus/PrefKeys.hpp"
#include "menus/PrefRead.hpp"
#include "platform/core/Engine.hpp"

namespace {

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Weapon::Weapon() : id(NewGuid()) {}

std::string Weapon::NewGuid() {
    // The static state carries on from call to call, so successive ids differ; it starts from a
    // constant, so a run repeats the same sequence.
    static uint64_t state = 0x5EED0F5A4F0A11ull;
    const uint64_t a = SplitMix(state), b = SplitMix(state);
    // Holds 36 characters, 32 hex digits and 4 dashes, plus the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

namespace weapons {

float WeaponVolume(const sv::SceneObject& weaponObject) {
    const auto* v = weaponObject.Get<DefaultVolumeWapon>();
    const float own = v ? v->defaultVolume : 1.0f;
    return own * menus::ReadSoundVolume(sv::Preferences());
}

}  // namespace weapons
