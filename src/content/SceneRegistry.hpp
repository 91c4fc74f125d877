#pragma once
// The game's scenes by build index.
#include <memory>

namespace sv {
class Engine;
}

namespace content {

struct GameData;

inline constexpr int kStartupScene = 0;
inline constexpr int kMainMenuScene = 1;
inline constexpr int kFirstBattleScene = 2;  // environment e is build index e + 1
inline constexpr int kLastBattleScene = 6;
inline constexpr int kPracticeScene = 7;  // the practice arena, after the battle scenes
// Whether a build index is a scene a match is played in (a battle environment or practice).
inline constexpr bool IsPlayScene(int index) {
    return (index >= kFirstBattleScene && index <= kLastBattleScene) || index == kPracticeScene;
}

// Registers every scene builder with the engine's scene registry.
void RegisterScenes(sv::Engine& engine, std::shared_ptr<const GameData> data);

}  // namespace content
