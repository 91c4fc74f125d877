#pragma once
// Small shared helpers: random spawn positions, percentages and readable names.
#include <string>
#include <string_view>

#include "platform/math/Math.hpp"

class Extension {
  public:
    Extension() = delete;

    // A uniform point of the disc of this radius around center, on the ground plane (y kept).
    static sv::Vector3 RandomPositionInCircle(const sv::Vector3& center, float radius);
    // A uniform point of the rectangle around center: lenght along z, weight along x (y kept).
    static sv::Vector3 RandomPositionInRectangle(const sv::Vector3& center, float lenght, float weight);
    // value as a percentage of maxValue.
    static float GetPersent(float value, float maxValue);
    // "WeaponStatsUI" -> "Weapon Stats U I": a blank before every capital after the first
    // character, unless a blank is already there.
    static std::string AddSpaces(std::string_view text);
};
