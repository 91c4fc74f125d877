#pragma once
// The text of one of the game's shipped data tables (data/NAME), for tests that damage it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace svtest {

std::string ShippedTable(const std::string& fileName);

// One way to damage a shipped table, and what the refusal must say.
struct TableDamage {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* expect;
};

// Each damaged copy of data/fileName must be refused by parse(text, fileName) with a message
// that starts with the file's name and contains the case's words.
void ExpectEachDamageRefused(const std::string& fileName, const std::vector<TableDamage>& cases,
                             const std::function<void(const std::string&, const std::string&)>& parse);

}  // namespace svtest
