// The loading panel's tips: the shipped table loads; damaged ones are refused with the file,
// the tip and the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "content/LevelTable.hpp"
#include "content/TipsTable.hpp"
#include "support/ShippedData.hpp"

TEST(TipsTableTest, ShippedTableLoads) {
    const auto table = content::LoadTipsTable(content::DataTablesFolder() / "tips.json");
    // A floor rather than an exact count, so tips can be added or dropped without touching the
    // test as long as ten remain.
    EXPECT_GE(table.tips.size(), 10u);
}

// Messages count tips from 1, the JSON list from 0: damage at tips[2] is expected as tip 3.
TEST(TipsTableTest, BadEntriesNameFileTipAndFault) {
    using nlohmann::json;
    const std::vector<svtest::TableDamage> cases = {
        {"not a text", [](json& d) { d["tips"][2] = 7; }, "tip 3: must be a text"},
        {"blank", [](json& d) { d["tips"][0] = "   "; }, "tip 1: is empty"},
        {"control", [](json& d) { d["tips"][4] = "Two\nlines"; }, "tip 5: holds a control character"},
        {"too long", [](json& d) { d["tips"][1] = std::string(161, 'a'); }, "tip 2: is 161 characters long"},
        {"twice", [](json& d) { d["tips"][3] = d["tips"][0]; }, "tip 4: repeats an earlier tip"},
        {"none", [](json& d) { d["tips"] = json::array(); }, "top level: tips must list 1 to 200"},
        {"missing", [](json& d) { d.erase("tips"); }, "top level: missing field tips"},
        {"format", [](json& d) { d["format"] = "sarvorak-levels"; }, "top level: not a tips table"},
    };
    svtest::ExpectEachDamageRefused("tips.json", cases, [](const std::string& text, const std::string& file) {
        content::ParseTipsTable(text, file);
    });
    // Characters, not bytes: a tip of 160 accented letters fits.
    json doc = json::parse(svtest::ShippedTable("tips.json"));
    std::string accented;
    // The two bytes are one accented letter in UTF-8, so the tip is 160 characters but 320 bytes
    // long. A limit that counted bytes would refuse it, while the case of 161 plain letters above
    // is one character too many either way.
    for (int i = 0; i < 160; ++i) accented += "\xc3\xa9";
    doc["tips"][0] = accented;
    EXPECT_NO_THROW(content::ParseTipsTable(doc.dump(), "tips.json"));
    // Broken JSON has to come out as DataError, not as the JSON library's own parse error.
    EXPECT_THROW(content::ParseTipsTable("{not json", "tips.json"), content::DataError);
    EXPECT_THROW(content::LoadTipsTable("/nonexistent/tips.json"), content::DataError);
}
