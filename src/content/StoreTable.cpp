/*
 * Reads the store JSON into a StoreTable and refuses it at the first value out of place. Weapons
 * come first, each with its nested skins, then the three reward lists, which share one helper. A
 * weapon's number must equal its place in the list, which is what lets the table look offers up by
 * plain index. The comparison with the weapon table is a separate step, run by the caller once
 * both tables are loaded.
 */
#include "content/StoreTable.hpp"

#include "content/DataCheck.hpp"
#include "content/WeaponTable.hpp"
#include "content/art/WeaponSkins.hpp"

namespace content {
namespace {
// The item store has a card for each: five free-coin videos, three each for medkits and grenades.
std::vector<int> Amounts(const Checker& c, const nlohmann::json& obj, const char* key, size_t cards) {
    // The same count is given as both limits, so the list must hold exactly one amount per card.
    const nlohmann::json& list = c.Array(obj, key, cards, cards);
    std::vector<int> out;
    for (const auto& v : list) {
        // The range test reads 64 bits, so a number too big for int is refused before the
        // narrowing read below.
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 100000)
            c.Fail(std::string(key) + " must list whole numbers from 1 to 100000");
        out.push_back(v.get<int>());
    }
    return out;
}
}  // namespace

StoreTable ParseStoreTable(const std::string& text, const std::string& file) {
    const nlohmann::json doc = ParseTableDocument(text, file, "sarvorak-store", "a store table");
    Checker top(file, "top level");
    const nlohmann::json& list = top.Array(doc, "weapons", 1, 64);
    StoreTable table;
    for (size_t i = 0; i < list.size(); ++i) {
        Checker c(file, "weapon " + std::to_string(i));
        const nlohmann::json& e = list[i];
        WeaponOffer w;
        w.number = c.Int(e, "number", 0, 63);
        if (w.number != static_cast<int>(i))
            c.Fail("number must be " + std::to_string(i) + " (weapons in number order)");
        w.price = c.Int(e, "price", 0, StoreTable::kMaxPrice);
        w.matchPrice = c.Int(e, "matchPrice", 0, StoreTable::kMaxPrice);
        w.type = c.String(e, "type");
        w.icon = c.Int(e, "icon", 0, StoreTable::kTypeIcons - 1);
        const nlohmann::json& skins = c.Array(e, "skins", 1, StoreTable::kMaxSkins);
        for (size_t s = 0; s < skins.size(); ++s) {
            Checker sc(file, c.where() + ", skin " + std::to_string(s));
            SkinOffer skin;
            skin.look = sc.String(skins[s], "look");
            if (!art::IsSkinLook(skin.look))
                sc.Fail("look '" + skin.look + "' is not a finish the game can paint");
            skin.price = sc.Int(skins[s], "price", 0, StoreTable::kMaxPrice);
            if (s == 0 && skin.price != 0) sc.Fail("skin 0 is every owner's own and must cost 0");
            w.skins.push_back(std::move(skin));
        }
        table.weapons.push_back(std::move(w));
    }
    const nlohmann::json& rewards = top.Field(doc, "rewards");
    Checker rc(file, "rewards");
    table.rewardCoins = Amounts(rc, rewards, "coins", 5);
    table.rewardMedkits = Amounts(rc, rewards, "medkits", 3);
    table.rewardGrenades = Amounts(rc, rewards, "grenades", 3);
    return table;
}

StoreTable LoadStoreTable(const std::filesystem::path& file) {
    return LoadTableFile<StoreTable>(file, ParseStoreTable);
}

// With 12 weapons in the weapon table the store must list 11; an empty table gives 0, as the
// unsigned subtraction would otherwise wrap. Comparing counts is enough because ParseStoreTable
// has already tied each number to its position.
void CheckStoreAgainstWeapons(const StoreTable& store, const WeaponTable& weapons, const std::string& file) {
    // Every weapon but the grenade (the last number) can sit in a slot, so the store sells it.
    const size_t sellable = weapons.weapons.empty() ? 0 : weapons.weapons.size() - 1;
    if (store.weapons.size() != sellable)
        Checker(file, "top level")
            .Fail("weapons lists " + std::to_string(store.weapons.size()) +
                  " weapons; the weapon table has " + std::to_string(sellable) + " a slot can hold");
}

}  // namespace content
