// The weapon table: the shipped one loads and fits the match's fixed roles; damaged ones are
// refused with the file, the entry and the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

#include "content/WeaponTable.hpp"
#include "support/ShippedData.hpp"

// Weapons are addressed by number, so reordering the shipped table breaks these checks even if no
// weapon changes. The numbers stand for roles: 0 to 2 backup pistols, 4 the shotgun, 7 a rifle, 13
// a sniper.
TEST(WeaponTableTest, ShippedTableLoadsWithItsRoles) {
    const auto table = content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json");
    // Stops the test on a wrong count, because the checks below look weapons up by number and read
    // the last entry.
    ASSERT_EQ(table.weapons.size(), 16u);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(table.Number(n).group, "Backup") << n;
    EXPECT_NE(table.Number(6).displayName.find("Scar"), std::string::npos);
    // The doubled n is how the table spells the object name; correcting it only here makes the
    // test fail.
    EXPECT_NE(table.Number(13).object.find("snniper"), std::string::npos);
    const auto* launcher = table.Named("Launcher_M90");
    // Has to stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->attack, AttackType::Physics);
    EXPECT_EQ(table.weapons.back().attack, AttackType::Throw);
    // A body shot of a rifle takes a few hits; a sniper's kills outright through the chest bonus.
    EXPECT_LT(table.Number(7).damage * 2, 100);
    // With the chest bonus of 25, the sniper needs a damage of at least 75 to reach 100 in one
    // hit.
    EXPECT_GE(table.Number(13).damage + 25, 100);
    // Reload times are looked up at magazine - 1, so the table needs at least as many entries as
    // the magazine has shells.
    EXPECT_GE(table.shotgunShellTimes.size(), static_cast<size_t>(table.Number(4).magazine));
    // Every hit of every ray weapon deals something wherever it lands.
    for (const auto& w : table.weapons) {
        if (w.attack == AttackType::RayCast) {
            // A leg hit takes 15 off, so 16 is the lowest damage that passes: 16 - 15 leaves 1.
            EXPECT_GE(w.damage - 15, 1) << w.object;
        }
    }
    // The shotgun's reload comes from its shell table, whole magazine included.
    const auto& shotgun = table.Number(4);
    // Shell-by-shell reloading is marked by this flag alone: reloadType stays Default, so code
    // that looks only at the type can't tell the shotgun from a weapon with an ordinary reload.
    EXPECT_TRUE(shotgun.shellTable);
    EXPECT_EQ(shotgun.reloadType, ReloadType::Default);
    // Entry n - 1 belongs to n shells: an empty magazine of 8, for example, would take its time
    // from entry 7.
    EXPECT_FLOAT_EQ(shotgun.emptyReloadTime,
                    table.shotgunShellTimes[static_cast<size_t>(shotgun.magazine - 1)]);
}

// Weapons count from 0 in the messages, as in the JSON list, so damage at index 7 is reported as
// weapon 7. Where the message carries a name in brackets it is the object name after the damage,
// which is why the renamed weapon 15 appears as Frag.
TEST(WeaponTableTest, BadEntriesNameFileEntryAndFault) {
    using nlohmann::json;
    const std::vector<svtest::TableDamage> cases = {
        {"missing field", [](json& d) { d["weapons"][7].erase("delay"); },
         "weapon 7 (M4A1): missing field delay"},
        {"wrong type", [](json& d) { d["weapons"][3]["magazine"] = "thirty"; },
         "weapon 3 (MP5): magazine must be a whole number"},
        {"out of range", [](json& d) { d["weapons"][9]["ammo"]["damage"] = 0; },
         "weapon 9 (AK_47) ammo: damage is 0, outside 1..500"},
        {"bad attack", [](json& d) { d["weapons"][5]["attack"] = "Laser"; },
         "weapon 5 (Double_Uzi): attack is \"Laser\""},
        {"out of order", [](json& d) { d["weapons"][2]["number"] = 5; },
         "weapon 2: numbers must run in order"},
        {"reserve", [](json& d) { d["weapons"][6]["reserve"] = 999; },
         "weapon 6 (Scar_H): reserve is larger"},
        {"reload type", [](json& d) { d["weapons"][0]["reload"]["type"] = "Fast"; },
         "weapon 0 (P_Pistol) reload: type is \"Fast\""},
        {"empty reload", [](json& d) { d["weapons"][0]["reload"]["emptyTime"] = 0.5; },
         "weapon 0 (P_Pistol) reload: emptyTime is shorter than time"},
        {"role", [](json& d) { d["weapons"][9]["display"] = "Famas"; }, "weapon 9: must be the AK rifle"},
        {"pistol slot", [](json& d) { d["weapons"][1]["group"] = "Main"; },
         "weapon 1 (P_Desert_Eagle): weapons 0 to 2 are the backup pistols"},
        {"thrown marker", [](json& d) { d["weapons"][15]["object"] = "Frag"; },
         "weapon 15 (Frag): a thrown weapon, and only a thrown weapon"},
        {"no launcher", [](json& d) { d["weapons"][12]["object"] = "Launcher_RPG"; },
         "top level: no weapon is named Launcher_M90"},
        {"twice", [](json& d) { d["weapons"][8]["object"] = "M4A1"; },
         "weapon 8: object name M4A1 is used twice"},
        {"shells", [](json& d) { d["shotgunShellTimes"] = json::array({1.0}); },
         "top level: shotgunShellTimes needs one entry per shell of Shotgun_SPAS12"},
        {"too few",
         [](json& d) {
             // Keeps weapons 0 to 9 unchanged, ten against a minimum of 14. The cut also loses
             // weapon 12, the launcher, so the expected text requires the count to be reported
             // ahead of the missing launcher name.
             json few = json::array();
             for (int i = 0; i < 10; ++i) few.push_back(d["weapons"][static_cast<size_t>(i)]);
             d["weapons"] = few;
         },
         "top level: weapons must list 14 to 100"},
        {"format", [](json& d) { d["format"] = "levels"; }, "top level: not a weapon table"},
        // The legs take 15 off: a pellet of 15 would show "0", one of 14 "-1".
        {"legs below 1", [](json& d) { d["weapons"][4]["ammo"]["damage"] = 14; },
         "weapon 4 (Shotgun_SPAS12): damage 14 deals -1 on the legs"},
        {"legs at 0", [](json& d) { d["weapons"][5]["ammo"]["damage"] = 15; },
         "weapon 5 (Double_Uzi): damage 15 deals 0 on the legs"},
        {"bolt legs", [](json& d) { d["weapons"][10]["ammo"]["damage"] = 10; },
         "weapon 10 (CrossBow): damage 10 deals -5 on the legs"},
        {"shotgun timed per round",
         [](json& d) {
             // The JSON library turns a list of pairs that start with a text into an object, so
             // this replaces the whole reload block. Both times are given so that the type is what
             // gets refused, not a missing field.
             d["weapons"][4]["reload"] = {{"type", "Sequential"}, {"start", 0.5}, {"perRound", 0.5}};
         },
         "weapon 4 (Shotgun_SPAS12) reload: a shotgun reloads shell by shell: its type is ShellTable"},
        {"shell table elsewhere",
         [](json& d) {
             d["weapons"][7]["reload"] = {{"type", "ShellTable"}};
         },
         "weapon 7 (M4A1) reload: only a shotgun reloads by the shell table"},
    };
    svtest::ExpectEachDamageRefused("weapons.json", cases, [](const std::string& text, const std::string& file) {
        content::ParseWeaponTable(text, file);
    });
    // Text that isn't JSON must be reported as DataError, like a bad entry, so a caller has one
    // type to catch.
    EXPECT_THROW(content::ParseWeaponTable("{not json", "weapons.json"), content::DataError);
    EXPECT_THROW(content::LoadWeaponTable("/nonexistent/weapons.json"), content::DataError);
}
