#pragma once
// The text of one of the game's shipped data tables (data/NAME), for tests that damage it.
#include <string>

namespace svtest {

std::string ShippedTable(const std::string& fileName);

}  // namespace svtest
