#pragma once
// The fabrics the characters wear, painted once per run into the texture library: a woven
// cloth, a blotched camouflage, worn rags and a padded vest. They are grey, with a mean a
// little under white, so a material's own colour tints them and a drawer that shows only the
// mean colour still shows that colour nearly as it is.
namespace content {

inline constexpr const char* kClothTexture = "CharacterCloth";
inline constexpr const char* kCamoTexture = "CharacterCamo";
inline constexpr const char* kRagTexture = "CharacterRags";
inline constexpr const char* kVestTexture = "CharacterVest";

// Paints the fabrics unless they are already there (cheap after the first call).
void EnsureCharacterTextures();

}  // namespace content
