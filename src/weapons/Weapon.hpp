#pragma once
// The identity of a weapon: what the inventory stores and what a weapon object carries.
#include <memory>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

// One per kind of weapon, shared by the weapon object, its pickups and the inventory slots.
class Weapon {
  public:
    // A new record gets a fresh id.
    Weapon();

    std::string id;  // unique key, a GUID in text form
    std::string displayName;
    std::string description;
    std::string group;  // inventory group the weapon belongs to
    int space = 1;      // slots it takes in the inventory
    std::string image;  // icon sprite
    sv::Prefab drop;    // what is thrown into the world when the weapon is dropped

    const std::string& Id() const { return id; }
    void SetId(std::string v) { id = std::move(v); }
    const std::string& DisplayName() const { return displayName; }
    void SetDisplayName(std::string v) { displayName = std::move(v); }
    const std::string& Description() const { return description; }
    void SetDescription(std::string v) { description = std::move(v); }
    const std::string& Group() const { return group; }
    void SetGroup(std::string v) { group = std::move(v); }
    int Space() const { return space; }
    void SetSpace(int v) { space = v; }
    const std::string& Image() const { return image; }
    void SetImage(std::string v) { image = std::move(v); }
    const sv::Prefab& Drop() const { return drop; }
    void SetDrop(sv::Prefab v) { drop = std::move(v); }

    // A fresh GUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"). Drawn from its own sequence so that
    // making assets never shifts the game's random numbers.
    static std::string NewGuid();
};

using WeaponPtr = std::shared_ptr<Weapon>;

// Which weapon a weapon object (or a pickup) is.
class WeaponIdentifier : public sv::Component {
  public:
    WeaponPtr weapon;
    const WeaponPtr& Weapon() const { return weapon; }
};

// The weapon's own loudness: its sounds play at this times the saved sound volume.
class DefaultVolumeWapon : public sv::Component {
  public:
    float defaultVolume = 1.0f;
};

namespace weapons {
// defaultVolume of the object's DefaultVolumeWapon (1 without one) times the saved SoundVolume.
float WeaponVolume(const sv::SceneObject& weaponObject);
// Whether the object's name contains the marker (case-sensitive).
inline bool HasMarker(const sv::SceneObject& obj, std::string_view marker) {
    return obj.name().find(marker) != std::string::npos;
}
}  // namespace weapons
