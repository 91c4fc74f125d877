#pragma once
// The team deathmatch spawn groups of an arena: green at the near end (where the campaign's
// player spawns lie), red at the far end, each point clear of the arena's boxes and hidden from
// every point of the other side by the tall boxes between them, so nobody is shot as he
// appears. Worked out from the arena's table entry, the same every time.
#include <vector>

#include "content/EnvironmentTable.hpp"

namespace sv {
class SceneObject;
}

namespace content {

struct TeamSpawnLayout {
    static constexpr size_t kMinPerTeam = 6;
    static constexpr size_t kMaxPerTeam = 8;
    std::vector<SpawnPoint> green;  // facing +z, toward red
    std::vector<SpawnPoint> red;    // facing -z, toward green
};

// How far back the match puts the player from his spawn point (he appears 2 m behind it).
inline constexpr float kPlayerSpawnSetBack = 2.0f;

TeamSpawnLayout TeamSpawnsFor(const Environment& env);

// "GreenTeamPos" and "RedTeamPos", whose children are the points of each team.
struct TeamSpawnGroups {
    sv::SceneObject* green = nullptr;
    sv::SceneObject* red = nullptr;
};
TeamSpawnGroups BuildTeamSpawnGroups(const Environment& env);

}  // namespace content
