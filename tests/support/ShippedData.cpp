#include "support/ShippedData.hpp"

#include <fstream>
#include <sstream>

#include "content/LevelTable.hpp"

namespace svtest {

std::string ShippedTable(const std::string& fileName) {
    std::ifstream in(content::DataTablesFolder() / fileName);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace svtest
