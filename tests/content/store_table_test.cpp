// The store table: the shipped one loads and offers every weapon a slot can hold; damaged ones
// are refused with the file, the entry and the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/GameData.hpp"
#include "content/StoreTable.hpp"
#include "support/ShippedData.hpp"

TEST(StoreTableTest, ShippedTableSellsEveryWeaponASlotCanHoldWithFourSkins) {
    const auto data = content::LoadGameData();
    ASSERT_EQ(data->store.weapons.size() + 1, data->weapons.weapons.size());
    for (const auto& w : data->store.weapons) {
        EXPECT_EQ(w.skins.size(), 4u) << w.number;
        EXPECT_EQ(w.skins[0].look, "factory") << w.number;
    }
    // The free weapons cost nothing; the rest something.
    for (int n : {0, 3, 7}) EXPECT_EQ(data->store.weapons[static_cast<size_t>(n)].price, 0);
    EXPECT_GT(data->store.weapons[9].price, 0);
}

TEST(StoreTableTest, BadEntriesNameFileEntryAndFault) {
    using nlohmann::json;
    const std::vector<svtest::TableDamage> cases = {
        {"order", [](json& d) { d["weapons"][2]["number"] = 5; }, "weapon 2: number must be 2"},
        {"price", [](json& d) { d["weapons"][1]["price"] = -1; }, "weapon 1: price is -1"},
        {"look", [](json& d) { d["weapons"][4]["skins"][1]["look"] = "plaid"; },
         "weapon 4, skin 1: look 'plaid'"},
        {"paid factory", [](json& d) { d["weapons"][0]["skins"][0]["price"] = 10; },
         "skin 0: skin 0 is every owner's"},
        {"no skins", [](json& d) { d["weapons"][3]["skins"] = json::array(); },
         "weapon 3: skins must list 1 to 8"},
        {"icon", [](json& d) { d["weapons"][3]["icon"] = 9; }, "weapon 3: icon is 9"},
        {"rewards", [](json& d) { d["rewards"]["coins"] = json::array({100}); },
         "rewards: coins must list 5 to 5"},
        {"format", [](json& d) { d["format"] = "sarvorak-tips"; }, "top level: not a store table"},
    };
    svtest::ExpectEachDamageRefused(
        "store.json", cases,
        [](const std::string& text, const std::string& file) { content::ParseStoreTable(text, file); });
    // A store that leaves out a weapon the table has is refused against the weapon table.
    auto store = content::ParseStoreTable(svtest::ShippedTable("store.json"), "store.json");
    store.weapons.pop_back();
    const auto data = content::LoadGameData();
    EXPECT_THROW(content::CheckStoreAgainstWeapons(store, data->weapons, "store.json"), content::DataError);
}
