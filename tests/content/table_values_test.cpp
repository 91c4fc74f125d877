// Every data table refuses any value of any JSON type in any field with a message naming the
// file, the entry and the field, and quoting the value as written; nothing else escapes.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/EnvironmentTable.hpp"
#include "content/LevelTable.hpp"
#include "content/TipsTable.hpp"
#include "content/WeaponTable.hpp"
#include "support/ShippedData.hpp"

namespace {
using nlohmann::json;

struct Table {
    const char* file;
    std::function<void(const std::string&, const std::string&)> parse;
    const char* field;  // a JSON pointer to one ordinary field
    const char* entry;  // how the refusal names that entry
    const char* key;    // and the field
};

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = {
        {"levels.json", [](const std::string& t, const std::string& f) { content::ParseLevelTable(t, f); },
         "/chapters/0/levels/2/FireRate", "chapter 1 level 3", "FireRate"},
        {"environments.json",
         [](const std::string& t, const std::string& f) { content::ParseEnvironmentTable(t, f); },
         "/environments/1/halfSize", "environment 2", "halfSize"},
        {"weapons.json", [](const std::string& t, const std::string& f) { content::ParseWeaponTable(t, f); },
         "/weapons/3/magazine", "weapon 3", "magazine"},
        {"tips.json", [](const std::string& t, const std::string& f) { content::ParseTipsTable(t, f); },
         "/tips/1", "tip 2", ""},
    };
    return tables;
}

// The message of the refusal; fails the test when something other than a DataError escapes.
std::string Refusal(const Table& t, const std::string& text) {
    try {
        t.parse(text, t.file);
    } catch (const content::DataError& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << t.file << ": escaped as " << e.what();
        return {};
    }
    return "(accepted)";
}

// Values of every JSON type, as written in the file.
const char* const kValues[] = {"null",
                               "true",
                               "-5",
                               "18446744073709551615",
                               "-9223372036854775808",
                               "0.5",
                               "1e300",
                               "\"x\"",
                               "[]",
                               "{}",
                               "[1,2]",
                               "{\"a\":1}"};

TEST(TableValues, AnyValueInFormatVersionOrAFieldIsRefusedWithItsPlace) {
    for (const Table& t : Tables()) {
        const json shipped = json::parse(svtest::ShippedTable(t.file));
        for (const char* where : {"/format", "/version", t.field}) {
            for (const char* v : kValues) {
                json doc = shipped;
                doc[json::json_pointer(where)] = "@@VALUE@@";
                std::string text = doc.dump(1);
                text.replace(text.find("\"@@VALUE@@\""), 11, v);
                const std::string msg = Refusal(t, text);
                const json parsed = json::parse(v);
                // A value that happens to be valid there is fine (version 1 is not among them).
                if (msg == "(accepted)") {
                    EXPECT_EQ(std::string(where), t.field) << t.file << " " << where << " = " << v;
                    continue;
                }
                EXPECT_EQ(msg.rfind(t.file, 0), 0u) << msg;
                if (std::string(where) == t.field) {
                    EXPECT_NE(msg.find(t.entry), std::string::npos) << v << ": " << msg;
                    EXPECT_NE(msg.find(t.key), std::string::npos) << v << ": " << msg;
                }
                if (!parsed.is_structured()) {
                    EXPECT_NE(msg.find(parsed.dump()), std::string::npos) << "quotes " << v << ": " << msg;
                }
            }
        }
    }
}

// Numbers a JSON parser cannot hold are refused with their place and their text.
TEST(TableValues, UnreadableNumbersAreQuotedWithTheirPlace) {
    const char* const unreadable[] = {"NaN", "-Infinity", "1e400", "-1e400", "99999999999999999999"};
    for (const Table& t : Tables()) {
        const json shipped = json::parse(svtest::ShippedTable(t.file));
        for (const char* v : unreadable) {
            json doc = shipped;
            doc[json::json_pointer(t.field)] = "@@VALUE@@";
            std::string text = doc.dump(1);
            text.replace(text.find("\"@@VALUE@@\""), 11, v);
            const std::string msg = Refusal(t, text);
            EXPECT_EQ(msg.rfind(t.file, 0), 0u) << msg;
            EXPECT_NE(msg.find(v), std::string::npos) << "quotes " << v << ": " << msg;
            // The place as a path: chapters[0].levels[2].FireRate, tips[1] ...
            std::string path = t.field;
            std::string dotted;
            for (size_t i = 1, j; i < path.size(); i = j + 1) {
                j = path.find('/', i);
                if (j == std::string::npos) j = path.size();
                const std::string part = path.substr(i, j - i);
                dotted += std::isdigit(static_cast<unsigned char>(part[0]))
                              ? "[" + part + "]"
                              : (dotted.empty() ? "" : ".") + part;
            }
            EXPECT_NE(msg.find(dotted), std::string::npos) << "names " << dotted << ": " << msg;
        }
    }
}

TEST(TableValues, TheLargestUnsignedIsNotReportedAsMinusOne) {
    const Table& levels = Tables()[0];
    json doc = json::parse(svtest::ShippedTable(levels.file));
    doc["chapters"][0]["levels"][2]["LevelTotalEnemies"] = UINT64_MAX;
    const std::string msg = Refusal(levels, doc.dump());
    EXPECT_NE(msg.find("LevelTotalEnemies is 18446744073709551615, outside 1..200"), std::string::npos)
        << msg;
    doc["chapters"][0]["levels"][2]["LevelTotalEnemies"] = uint64_t{18446744073709551516u};
    EXPECT_NE(Refusal(levels, doc.dump()).find("18446744073709551516"), std::string::npos);
}

}  // namespace
