#pragma once
// Every weapon of the game by weapon number, read from data/weapons.json and checked whole
// before the game starts: 0 to 2 the pistols, 3 and up the main weapons, the grenade last.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "content/LevelTable.hpp"  // DataError
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace content {

// What a Physics weapon fires (a rocket) or a Throw weapon throws (a grenade).
struct ProjectileRecord {
    int damage = 0;
    float radius = 0;    // blast radius, m
    float power = 0;     // blast push
    float lifetime = 0;  // rockets: seconds before it removes itself
    float fuse = 0;      // grenades: seconds from the throw to the blast
    float speed = 0;     // m/s it leaves the muzzle or the hand with
};

// Recoil of one weapon (see SpreadSystem): the camera's kick and the climb of the view.
struct RecoilRecord {
    float amplitudeX = 0, amplitudeZmin = 0, amplitudeZmax = 0;
    float force = 0;  // kick blend per second
    float speed = 0;  // climb of the look target per second of frame time, per shot
    bool lockCamera = false;
};

// How the weapon moves in hand: sway, the jump bob, and which set of animation clips it plays.
struct WeaponMotionRecord {
    float staticY = 0;        // fixed yaw of the weapon, degrees
    float maxYPosJump = 0;    // height offset target while airborne, m
    float smoothJump = 3, smoothLand = 6;
    bool useSway = true;
    bool swayProblemSolve = false;
    std::string clips;        // clip set name (content/art/WeaponClips)
};

struct WeaponRecord {
    int number = 0;
    std::string object;  // the weapon object's name, markers included
    std::string displayName;
    std::string group;  // inventory group
    AttackType attack = AttackType::RayCast;
    int damage = 0;  // of one ray; a crossbow's bolt; unused for projectiles
    float variance = 0;
    int rays = 1;
    ProjectileRecord projectile;  // Physics and Throw weapons
    float delay = 0.1f;
    float impulse = 0;  // push on bodies that rays hit
    float range = 100;  // ray length; a Throw weapon's time from command to release
    int magazine = 1;
    int reserve = 0;     // rounds in reserve at the start of a match
    int maxReserve = 0;  // reserve capacity
    ReloadType reloadType = ReloadType::Default;
    float reloadTime = 1, emptyReloadTime = 1;  // Default
    float startTime = 0, iterationTime = 0;     // Sequential
    bool shellTable = false;                    // timed by the shotgun shell table
    float volume = 1;                           // the weapon's own loudness
    std::vector<BulletSpreadParam> spread;      // by weapon state; the last matching entry wins
    RecoilRecord recoil;
    WeaponMotionRecord motion;
};

// The spread, recoil and motion blocks of one weapon entry (WeaponFeelTable.cpp).
void ReadWeaponFeel(const std::string& file, const std::string& where, const nlohmann::json& entry,
                    WeaponRecord& r);

struct WeaponTable {
    static constexpr int kPistols = 3;  // numbers 0 to 2
    std::vector<WeaponRecord> weapons;  // by number
    // Shotgun reload time by missing shells (index: missing - 1).
    std::vector<float> shotgunShellTimes;

    const WeaponRecord& Number(int n) const { return weapons.at(static_cast<size_t>(n)); }
    // The record whose object has this exact name, or nullptr.
    const WeaponRecord* Named(const std::string& object) const;
};

WeaponTable ParseWeaponTable(const std::string& json, const std::string& fileName);
WeaponTable LoadWeaponTable(const std::filesystem::path& file);

}  // namespace content
