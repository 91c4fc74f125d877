#pragma once
// Flat side views of the weapon models for the interface's cards: each part of the model
// projected on its side and filled, the parts that take a finish in that finish's pattern,
// outlined so the silhouette reads small. Painted into the texture library under
// "icon/<object>/<look>" on first use, so a sprite of that name shows it.
#include <string>
#include <string_view>

namespace content {
struct WeaponRecord;
}

namespace content::art {

inline constexpr int kWeaponIconWidth = 128, kWeaponIconHeight = 48;

// The icon's texture name, painting it first if this run has not yet.
std::string WeaponIcon(const WeaponRecord& r, std::string_view look);

}  // namespace content::art
