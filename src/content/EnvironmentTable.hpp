#pragma once
// The five battle arenas, read from data/environments.json and checked whole: their boxes, the
// points where things spawn, and how each one looks (sky, sun, ambient light, fog, lamps).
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
    std::string kind;           // wall, platform, cover, ramp, decor (drawn only: no collider, no nav input)
    std::string shape = "box";  // box, cylinder (upright along y), sphere
    std::string texture;        // one of the arena textures, or empty for plain colour
    bool emissive = false;      // glows: drawn without light (lamp glass, lit windows)
};

// The sky and light of an arena. Every field has a default, so an entry may leave any out.
struct ArenaLook {
    std::string theme;
    sv::Color skyTop{0.42f, 0.6f, 0.85f};
    sv::Color skyHorizon{0.8f, 0.85f, 0.9f};
    sv::Color skyGround{0.35f, 0.35f, 0.36f};
    float sunPitch = 50;  // degrees above the horizon
    float sunYaw = -30;   // degrees about y, the way the light travels
    sv::Color sunColor{1.0f, 0.97f, 0.9f};
    float sunIntensity = 1;
    float sunDiscSize = 0.03f;  // angular radius of the drawn sun, in radians; 0 draws none
    sv::Color ambientSky{0.42f, 0.45f, 0.5f};
    sv::Color ambientGround{0.3f, 0.3f, 0.3f};
    sv::Color fogColor{0.8f, 0.85f, 0.9f};
    float fogDensity = 0.006f;
};

// A street lamp's light (its post and glass are boxes of the arena).
struct ArenaLamp {
    sv::Vector3 position{0};
    sv::Color color;
    float range = 10;
    float intensity = 1;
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
    std::string floorTexture;
    ArenaLook look;
    std::vector<ArenaLamp> lamps;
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
