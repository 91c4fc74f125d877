#pragma once
// Weapon finishes painted in code: camouflage patterns, metal finishes and colours, each a
// pair of pictures (base colour, then metal-and-gloss) kept in the engine's texture library
// under "skin/<look>/base" and "skin/<look>/gloss". Painted once per run, on first use.
//
// The weapon materials live here too, one body and one scope material per weapon number for
// the whole run: the menu's models and the match's weapons share them, so a finish put on a
// material in the store is the one the match shows. Whatever model draws a weapon should draw
// it with these materials.
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sv {
class Material;
}

namespace content::art {

// Every look a skin may name, "factory" first.
std::span<const std::string_view> SkinLooks();
bool IsSkinLook(std::string_view look);
// Paints every look into the texture library (once; later calls do nothing).
void PaintWeaponSkins();
// The two texture names of a look.
std::string SkinBaseTexture(std::string_view look);
std::string SkinGlossTexture(std::string_view look);

// The shared materials of weapon n (metallic workflow). The scope material exists for every
// weapon; only scoped weapons put it on a mesh.
std::shared_ptr<sv::Material> WeaponBodyMaterial(int n);
std::shared_ptr<sv::Material> WeaponScopeMaterial(int n);

}  // namespace content::art
