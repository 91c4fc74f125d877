/*
 * Reads shipped tables as text and checks that a parser refuses damaged copies of them.
 */
#include "support/ShippedData.hpp"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "content/DataCheck.hpp"
#include "content/LevelTable.hpp"

namespace svtest {

std::string ShippedTable(const std::string& fileName) {
    std::ifstream in(content::DataTablesFolder() / fileName);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ExpectEachDamageRefused(const std::string& fileName, const std::vector<TableDamage>& cases,
                             const std::function<void(const std::string&, const std::string&)>& parse) {
    const nlohmann::json shipped = nlohmann::json::parse(ShippedTable(fileName));
    for (const TableDamage& c : cases) {
        // Each case damages a fresh copy, so one case's damage never carries into the next.
        nlohmann::json doc = shipped;
        c.damage(doc);
        try {
            parse(doc.dump(), fileName);
            // Reached only when parse returns without throwing; an exception other than DataError
            // leaves the whole loop.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const content::DataError& e) {
            const std::string msg = e.what();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(msg.rfind(fileName + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << c.what << ": " << msg;
        }
    }
}

}  // namespace svtest
