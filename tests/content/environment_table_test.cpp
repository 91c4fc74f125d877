#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include "content/EnvironmentTable.hpp"
#include "content/LevelTable.hpp"
#include "support/ShippedData.hpp"


TEST(EnvironmentTableTest, ShippedArenasAreComplete) {
    const auto t = content::ParseEnvironmentTable(svtest::ShippedTable("environments.json"), "environments.json");
    ASSERT_EQ(t.environments.size(), 5u);
    for (const auto& e : t.environments) {
        EXPECT_EQ(e.playerSpawns.size(), 20u) << e.name;
        EXPECT_GE(e.enemySpawns.size(), 3u) << e.name;
        EXPECT_FALSE(e.supplyDrops.empty()) << e.name;
        // Enemies come from well away from where the player starts.
        for (const auto& p : e.playerSpawns)
            for (const auto& q : e.enemySpawns) EXPECT_GT(glm::distance(p.position, q), 10.0f) << e.name;
    }
}

TEST(EnvironmentTableTest, BadEntriesAreNamed) {
    using nlohmann::json;
    const std::vector<svtest::TableDamage> cases = {
        {"unknown material", [](json& d) { d["environments"][0]["boxes"][5]["material"] = "Jelly"; },
         "environment 1 box 5: material 'Jelly' is not one of the known names"},
        {"short spawns", [](json& d) { d["environments"][2]["playerSpawns"].erase(0); }, "environment 3: playerSpawns must list 20"},
        {"spawn inside a box", [](json& d) {
             auto& e = d["environments"][1];
             e["enemySpawns"][0] = e["boxes"][6]["center"];
             e["enemySpawns"][0][1] = 0.0;
         },
         "environment 2 enemySpawns 0: lies inside"},
        {"drop off the map", [](json& d) { d["environments"][4]["supplyDrops"][0] = {500, 0, 0}; }, "environment 5 supplyDrops 0:"},
    };
    svtest::ExpectEachDamageRefused("environments.json", cases, [](const std::string& text, const std::string& file) {
        content::ParseEnvironmentTable(text, file);
    });
}
