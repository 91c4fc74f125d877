#pragma once
// The game's scenes by build index.
namespace sv {
class Engine;
}

namespace content {

inline constexpr int kStartupScene = 0;
inline constexpr int kMainMenuScene = 1;

// Registers every scene builder with the engine's scene registry.
void RegisterScenes(sv::Engine& engine);

}  // namespace content
