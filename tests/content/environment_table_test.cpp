/*
 * Checks the shipped arena table and the refusals of ParseEnvironmentTable. Two tests read the
 * parsed structs. The second of them also edits the JSON document, dumps it back to text and
 * parses that, which shows what an arena gets when its look is left out. The last test hands a
 * list of single damages to the shared helper, each with the piece of message that must name the
 * place and the fault.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include "content/EnvironmentTable.hpp"
#include "content/LevelTable.hpp"
#include "support/ShippedData.hpp"


TEST(EnvironmentTableTest, ShippedArenasAreComplete) {
    const auto t = content::ParseEnvironmentTable(svtest::ShippedTable("environments.json"), "environments.json");
    // Stops the test here on a wrong count; the loop below would pass without a single check on an
    // empty list.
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

// Each arena has a look of its own, and an entry that leaves the look out keeps the defaults.
TEST(EnvironmentTableTest, ArenasLookDifferentAndTheLookIsOptional) {
    using nlohmann::json;
    // The raw text is kept beside the parsed table because the second half of the test edits the
    // JSON itself.
    const std::string text = svtest::ShippedTable("environments.json");
    const auto t = content::ParseEnvironmentTable(text, "environments.json");
    for (size_t i = 0; i < t.environments.size(); ++i) {
        const auto& a = t.environments[i];
        EXPECT_FALSE(a.look.theme.empty()) << a.name;
        EXPECT_FALSE(a.floorTexture.empty()) << a.name;
        // Starting at i + 1 compares each pair once and never an arena with itself: five arenas
        // give ten pairs.
        for (size_t j = i + 1; j < t.environments.size(); ++j) {
            const auto& b = t.environments[j];
            // The two sky colours are taken as points. Tops of (0.1, 0.2, 0.3) and (0.1, 0.2,
            // 0.45) lie 0.15 apart and pass; at 0.05 apart the floor textures would have to
            // differ.
            const float sky = glm::distance(glm::vec3(a.look.skyTop.r, a.look.skyTop.g, a.look.skyTop.b),
                                            glm::vec3(b.look.skyTop.r, b.look.skyTop.g, b.look.skyTop.b));
            EXPECT_TRUE(sky > 0.1f || a.floorTexture != b.floorTexture)
                << a.name << " and " << b.name << " look alike";
        }
    }
    // Get counts arenas from 1, so Get(4) is the entry at environments[3] that is stripped below.
    EXPECT_FALSE(t.Get(4).lamps.empty()) << "the night arena is lit by lamps";
    json doc = json::parse(text);
    // Erasing a key that is not there does nothing, so the list may name parts this arena never
    // had.
    for (const char* key : {"sky", "sun", "ambient", "fog", "lamps", "floorTexture", "theme"})
        doc["environments"][3].erase(key);
    const auto plain = content::ParseEnvironmentTable(doc.dump(), "environments.json");
    // The expected pitch comes from a default-built ArenaLook, so a changed default needs no
    // change here.
    EXPECT_FLOAT_EQ(plain.Get(4).look.sunPitch, content::ArenaLook{}.sunPitch);
    EXPECT_TRUE(plain.Get(4).lamps.empty());
}

TEST(EnvironmentTableTest, BadEntriesAreNamed) {
    using nlohmann::json;
    // Messages count environments from 1 but boxes, spawns, drops and lamps from 0:
    // environments[0].boxes[5] is reported as "environment 1 box 5".
    const std::vector<svtest::TableDamage> cases = {
        {"unknown material", [](json& d) { d["environments"][0]["boxes"][5]["material"] = "Jelly"; },
         "environment 1 box 5: material 'Jelly' is not one of the known names"},
        {"short spawns", [](json& d) { d["environments"][2]["playerSpawns"].erase(0); },
         "environment 3: playerSpawns must list 20"},
        {"spawn inside a box",
         [](json& d) {
             auto& e = d["environments"][1];
             // Copies the box's centre, so the box itself stays as it was; the next line then
             // changes only the spawn's height, to 0.
             e["enemySpawns"][0] = e["boxes"][8]["center"];
             e["enemySpawns"][0][1] = 0.0;
         },
         "environment 2 enemySpawns 0: lies inside"},
        {"drop off the map",
         [](json& d) {
             d["environments"][4]["supplyDrops"][0] = {500, 0, 0};
         },
         "environment 5 supplyDrops 0:"},
        {"unknown texture", [](json& d) { d["environments"][0]["boxes"][2]["texture"] = "Velvet"; },
         "environment 1 box 2: texture 'Velvet' is not one of the arena textures (Concrete, "},
        {"unknown floor texture", [](json& d) { d["environments"][1]["floorTexture"] = 7; },
         "environment 2: floorTexture must be a non-empty text, not 7"},
        {"unknown shape", [](json& d) { d["environments"][2]["boxes"][3]["shape"] = "cone"; },
         "environment 3 box 3: shape 'cone' is not one of the known names"},
        {"unknown kind", [](json& d) { d["environments"][2]["boxes"][3]["kind"] = "roof"; },
         "environment 3 box 3: kind 'roof' is not one of the known names"},
        {"glow not a yes or no", [](json& d) { d["environments"][3]["boxes"][1]["emissive"] = "yes"; },
         "environment 4 box 1: emissive must be true or false"},
        {"sun below the horizon", [](json& d) { d["environments"][0]["sun"]["pitch"] = -10; },
         "environment 1 sun: pitch is -10, outside 1..90"},
        {"sky not an object",
         [](json& d) {
             // A braced list of numbers becomes a JSON array, the wrong type where an object is
             // due.
             d["environments"][1]["sky"] = {0.1, 0.2, 0.3};
         },
         "environment 2: sky must be an object"},
        {"sky colour out of range",
         [](json& d) {
             // The message quotes the value as JSON writes it, so the fraction 2.0 keeps its ".0"
             // while the whole number -10 above has none.
             d["environments"][1]["sky"]["top"] = {0.1, 2.0, 0.3};
         },
         "environment 2 sky: top holds 2.0, outside -1..1"},
        {"fog as thick as a wall", [](json& d) { d["environments"][4]["fog"]["density"] = 3; },
         "environment 5 fog: density is 3, outside 0..0.1"},
        {"lamp without reach", [](json& d) { d["environments"][3]["lamps"][0]["range"] = 0; },
         "environment 4 lamp 0: range is 0, outside 0.5..60"},
        {"a ramp among the boxes", [](json& d) { d["environments"][0]["boxes"][4]["kind"] = "ramp"; },
         "environment 1 box 4: ramps belong in the ramps list"},
    };
    // The parsed table is dropped, since here only the refusal matters.
    svtest::ExpectEachDamageRefused("environments.json", cases, [](const std::string& text, const std::string& file) {
        content::ParseEnvironmentTable(text, file);
    });
}
