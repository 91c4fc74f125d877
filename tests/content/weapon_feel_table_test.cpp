// The spread, recoil and motion blocks of the weapon table: the shipped ones set every weapon
// apart as its kind should feel; damaged ones are refused with the entry and the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/WeaponTable.hpp"
#include "support/ShippedData.hpp"

TEST(WeaponFeelTableTest, ShippedRecoilSetsTheKindsApart) {
    const auto table = content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json");
    const auto& pistol = table.Number(0).recoil;
    const auto& shotgun = table.Number(4).recoil;
    const auto& rifle = table.Number(7).recoil;
    const auto& smg = table.Number(3).recoil;
    const auto& sniper = table.Number(14).recoil;
    // Pistols snap (a big kick, little climb); rifles climb; the shotgun kicks hardest.
    EXPECT_GT(pistol.amplitudeX * pistol.force, rifle.amplitudeX * rifle.force);
    EXPECT_LT(pistol.speed, rifle.speed);
    EXPECT_GT(rifle.speed, smg.speed);
    EXPECT_GE(shotgun.amplitudeX * shotgun.force, sniper.amplitudeX * sniper.force);
    EXPECT_GT(sniper.speed, rifle.speed);
    for (const auto& w : table.weapons) {
        SCOPED_TRACE(w.object);
        EXPECT_FALSE(w.spread.empty());
        EXPECT_FALSE(w.motion.clips.empty());
    }
    // The launcher's rocket leaves the view where it was: its camera is locked.
    EXPECT_TRUE(table.Named("Launcher_M90")->recoil.lockCamera);
}

TEST(WeaponFeelTableTest, BadFeelEntriesNameTheEntryAndTheFault) {
    using nlohmann::json;
    const std::vector<svtest::TableDamage> cases = {
        {"no recoil", [](json& d) { d["weapons"][7].erase("recoil"); },
         "weapon 7 (M4A1): missing field recoil"},
        {"unknown state", [](json& d) { d["weapons"][7]["spread"]["states"][0]["state"] = "Sprint"; },
         "weapon 7 (M4A1) spread state 0: state \"Sprint\" is not a weapon state"},
        {"range backwards", [](json& d) { d["weapons"][3]["spread"]["states"][1]["minX"] = 9; },
         "weapon 3 (MP5) spread state 1: minX is above maxX"},
        {"huge kick", [](json& d) { d["weapons"][4]["recoil"]["amplitudeX"] = 0.5; },
         "weapon 4 (Shotgun_SPAS12) recoil: amplitudeX is 0.5"},
        {"overshooting blend", [](json& d) { d["weapons"][0]["recoil"]["force"] = 100; },
         "weapon 0 (P_Pistol) recoil: force is 100"},
        {"lock not a flag", [](json& d) { d["weapons"][0]["recoil"]["lockCamera"] = 1; },
         "weapon 0 (P_Pistol) recoil: lockCamera must be true or false"},
        {"unknown clips", [](json& d) { d["weapons"][9]["motion"]["clips"] = "bazooka"; },
         "weapon 9 (AK_47) motion: clips \"bazooka\" names no clip set"},
        {"no states", [](json& d) { d["weapons"][9]["spread"].erase("states"); },
         "weapon 9 (AK_47) spread: missing field states"},
    };
    svtest::ExpectEachDamageRefused(
        "weapons.json", cases,
        [](const std::string& text, const std::string& file) { content::ParseWeaponTable(text, file); });
}
