// Team deathmatch numbers: the shipped table loads; damaged ones are refused with the file,
// the entry and the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelTable.hpp"
#include "content/TdmTable.hpp"
#include "support/ShippedData.hpp"

TEST(TdmTableTest, ShippedTableLoads) {
    const auto t = content::LoadTdmTable(content::DataTablesFolder() / "teamdeathmatch.json");
    // The player limits are pinned exactly, so a change to either number in the shipped table has
    // to be made here too.
    EXPECT_EQ(t.maxPlayersAllowed, 5);
    EXPECT_EQ(t.maxPlayersAllowedPerTDM, 30);
    EXPECT_GE(t.names.size(), content::TdmTable::kLobbySlots);
}

// The expected texts count names from 1 while the JSON list counts from 0: copying names[0] over
// names[5] has to be reported as lobby name 6, the later of the two, not the first.
TEST(TdmTableTest, BadEntriesNameFileEntryAndFault) {
    using nlohmann::json;
    // Each case holds a label, an edit of the table and a piece of the expected message. Sizes sit
    // just past their limits: 17 letters against 16.
    const std::vector<svtest::TableDamage> cases = {
        {"team too big", [](json& d) { d["maxPlayersAllowed"] = 9; }, "top level: maxPlayersAllowed is 9"},
        {"no limit", [](json& d) { d["maxPlayersAllowedPerTDM"] = 0; }, "maxPlayersAllowedPerTDM is 0"},
        {"negative respawn", [](json& d) { d["playerRespawnSeconds"] = -1; }, "playerRespawnSeconds is"},
        {"text time", [](json& d) { d["playerProtectionSeconds"] = "5"; },
         "playerProtectionSeconds must be a number"},
        {"no lobby", [](json& d) { d.erase("lobby"); }, "top level: missing field lobby"},
        {"late reveal", [](json& d) { d["lobby"]["maxTimeToSpawn"] = 30; },
         "lobby: maxTimeToSpawn is longer"},
        {"few names",
         [](json& d) {
             // Seven different names, one short of the least allowed, so the count is at fault and
             // not a repeat.
             d["lobby"]["names"] = json::array({"A", "B", "C", "D", "E", "F", "G"});
         },
         "lobby: names must list 8 to 500"},
        {"twice", [](json& d) { d["lobby"]["names"][5] = d["lobby"]["names"][0]; }, "lobby name 6: repeats"},
        {"markup", [](json& d) { d["lobby"]["names"][1] = "<b>Bold</b>"; }, "lobby name 2: holds a control"},
        {"long", [](json& d) { d["lobby"]["names"][2] = std::string(17, 'x'); },
         "lobby name 3: is longer than 16"},
        {"blank", [](json& d) { d["lobby"]["names"][3] = "  "; }, "lobby name 4: is empty"},
        {"format", [](json& d) { d["format"] = "sarvorak-tips"; }, "top level: not a team deathmatch table"},
    };
    // The parsed table is dropped because only the refusal matters here.
    svtest::ExpectEachDamageRefused(
        "teamdeathmatch.json", cases,
        [](const std::string& text, const std::string& file) { content::ParseTdmTable(text, file); });
    // An absent file has to surface as DataError too; any unrelated exception type fails the
    // check.
    EXPECT_THROW(content::LoadTdmTable("/nonexistent/teamdeathmatch.json"), content::DataError);
}
