#pragma once
// The player's weapons built from the weapon table: one object per weapon number under the
// weapon camera (hidden until put in hand), their projectiles, impact marks and pickups.
#include <memory>
#include <vector>

#include "content/WeaponTable.hpp"
#include "platform/core/Prefab.hpp"
#include "weapons/RayBullet.hpp"
#include "weapons/Weapon.hpp"

namespace sv {
class FirstPersonController;
class Prefs;
class Text;
}  // namespace sv
class GameManager;
class PickupWeapon;
class PlayerInventory;

namespace content {

struct WeaponSet {
    std::vector<WeaponPtr> records;                 // by weapon number
    std::vector<sv::Ref<sv::SceneObject>> objects;  // the weapon objects, by weapon number
    std::vector<sv::Prefab> pickups;                // a weapon lying in the world, by number
    std::vector<sv::Prefab> deathDrops;             // the model left where the player fell
    sv::Ref<sv::SceneObject> grenade;               // the grenade weapon (the last number)
};

// Impact marks and sounds of bullets on the game's four surfaces.
std::vector<WeaponHitParams> BulletImpacts();
sv::Prefab TracerPrefab();
sv::Prefab RocketPrefab(const ProjectileRecord& p);
sv::Prefab ThrownGrenadePrefab(const ProjectileRecord& p);
sv::Prefab BoltPrefab(int damage);
// Mass of the projectiles, so the launch impulses give the table's speeds.
inline constexpr float kRocketMass = 1.0f, kGrenadeMass = 0.4f, kBoltMass = 40.0f;

// Every weapon of the table as a hidden child of the weapon camera, in number order, plus
// the shotgun's reload table (one object in the scene).
WeaponSet BuildWeapons(const WeaponTable& table, sv::Transform& weaponCamera);
// The match's view of them: Guns by weapon number, the grenade, the death drops.
void GiveWeaponsToMatch(const WeaponSet& set, GameManager& gm);
// The inventory's groups and slot keys, filled from the saved loadout (slot 0 the backup
// pistol, slots 1 and 2 the main weapons): "Backup" on key 1, "Main" on keys 2 and 3. A slot
// number that names no weapon, or the grenade, is left out with a warning.
void FillInventoryFromLoadout(PlayerInventory& inventory, const WeaponSet& set, const sv::Prefs& prefs);
// The weapon pickup, owned by the controller and run on its every update.
std::shared_ptr<PickupWeapon> AttachWeaponPickup(sv::FirstPersonController& controller,
                                                 PlayerInventory& inventory, sv::SceneObject* promptPanel,
                                                 sv::Text* promptText);

}  // namespace content
