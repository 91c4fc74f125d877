#pragma once
// The five greybox battle arenas, read from data/environments.json and checked whole.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace content {

struct ArenaBox {
    std::string name;
    sv::Vector3 center{0};
    sv::Vector3 size{1};
    float yaw = 0;    // degrees about y
    float pitch = 0;  // degrees about x (ramps)
    std::string material;  // physics material: Wood, Sand, Stone, Metal
    std::string tag;       // ground tag for footsteps and impacts
    sv::Color color;
    std::string kind;  // wall, platform, cover, ramp
};

struct SpawnPoint {
    sv::Vector3 position{0};
    float yaw = 0;
};

struct Environment {
    int index = 0;  // 1..5; the scene's build index is index + 1
    std::string name;
    float halfSize = 30;
    std::string groundTag;
    std::string floorMaterial;
    sv::Color floorColor;
    std::vector<ArenaBox> boxes;  // walls, platforms, cover, ramps
    std::vector<SpawnPoint> playerSpawns;  // 20: one per campaign level of the chapter
    std::vector<sv::Vector3> enemySpawns;
    std::vector<sv::Vector3> supplyDrops;
};

struct EnvironmentTable {
    std::vector<Environment> environments;  // in order 1..5
    const Environment& Get(int index) const { return environments.at(static_cast<size_t>(index - 1)); }
};

EnvironmentTable ParseEnvironmentTable(const std::string& json, const std::string& fileName);
EnvironmentTable LoadEnvironmentTable(const std::filesystem::path& file);

}  // namespace content
