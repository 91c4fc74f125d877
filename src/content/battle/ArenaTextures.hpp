#pragma once
// The arenas' surface pictures (concrete, asphalt, sand, grass, snow, metal, corrugated sheet,
// wood, planks, bark, foliage, plaster, brick, rust, camouflage), painted by code the first
// time an arena is built and kept in the texture library for the rest of the run. They are
// grey detail around a mean near white, so a box's own colour gives the hue.
#include <string>

namespace content {

bool IsArenaTexture(const std::string& name);
// The names, comma-separated, for messages.
std::string ArenaTextureList();
// The library's name of an arena texture ("Arena/Concrete").
std::string ArenaTextureKey(const std::string& name);
// Hands the library a painter for every arena texture it lacks (each is painted when first
// drawn, so headless runs never paint); returns how many it added.
int MakeArenaTextures();

}  // namespace content
