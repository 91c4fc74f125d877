#pragma once
// The weapons' animation clips as keyed curves, one set per kind of weapon (pistol, rifle,
// shotgun ...), built once and shared by every weapon that plays them.
#include <string>

#include "weapons/WeaponPose.hpp"

namespace content::art {

bool HasWeaponClipSet(const std::string& name);
// The set names, comma-separated (for the table check's message).
std::string WeaponClipSetNames();
// The named set; throws std::out_of_range for an unknown name (the table check refuses those).
WeaponClipSetPtr WeaponClips(const std::string& name);

}  // namespace content::art
