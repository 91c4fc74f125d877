#pragma once
// The numbers of team deathmatch, read from data/teamdeathmatch.json and checked whole: team
// sizes, the death limit, respawn and protection times, and the lobby's timing, levels and
// made-up names.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct TdmTable {
    // The lobby fills four green and four red slots, each with its own name.
    static constexpr size_t kLobbySlots = 8;
    static constexpr int kMaxNameLength = 16;

    int maxPlayersAllowed = 5;         // live members per team, the player included for green
    int maxPlayersAllowedPerTDM = 30;  // team deaths that end the match
    float playerRespawnSeconds = 5;
    float playerProtectionSeconds = 5;
    float botProtectionSeconds = 3;
    float totalTimeToStartTDM = 6;
    float maxTimeToSpawn = 4;
    int maxlevel = 40;
    std::vector<std::string> names;
};

// Throws DataError naming the file, the entry and the fault.
TdmTable ParseTdmTable(const std::string& json, const std::string& fileName);
TdmTable LoadTdmTable(const std::filesystem::path& file);

}  // namespace content
