#pragma once
// What the stores sell, read from data/store.json and checked before the game starts: each
// weapon's price in the menu and in a match, its display type, and its skins (a painted look
// and a price each); and the amounts the free video offers grant.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct WeaponTable;

struct SkinOffer {
    std::string look;  // a finish content/art/WeaponSkins knows how to paint
    int price = 0;
};

struct WeaponOffer {
    int number = 0;
    int price = 0;                 // menu store
    int matchPrice = 0;            // the in-match weapon panel
    std::string type;              // shown under the name ("ASSAULT RIFLE")
    int icon = 0;                  // index into the type icons
    std::vector<SkinOffer> skins;  // skin 0 is the factory finish, always owned
};

struct StoreTable {
    static constexpr int kMaxPrice = 1'000'000;
    static constexpr size_t kMaxSkins = 8;
    static constexpr int kTypeIcons = 8;
    std::vector<WeaponOffer> weapons;  // by weapon number: every weapon a slot can hold
    std::vector<int> rewardCoins, rewardMedkits, rewardGrenades;

    // The offer of weapon n, or nullptr for a number the store does not sell.
    const WeaponOffer* Weapon(int n) const {
        return n >= 0 && static_cast<size_t>(n) < weapons.size() ? &weapons[static_cast<size_t>(n)] : nullptr;
    }
};

// Throws DataError naming the file, the entry and the fault.
StoreTable ParseStoreTable(const std::string& json, const std::string& fileName);
StoreTable LoadStoreTable(const std::filesystem::path& file);
// The store must offer exactly the weapons a loadout slot can hold: every weapon of the table
// but the grenade (the last number). Throws DataError otherwise.
void CheckStoreAgainstWeapons(const StoreTable& store, const WeaponTable& weapons,
                              const std::string& fileName);

}  // namespace content
