#pragma once
// The tips the loading panel shows while a scene loads, read from data/tips.json and checked
// before the game starts.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct TipsTable {
    static constexpr size_t kMaxTips = 200;
    // Long enough for two lines of the loading panel at its smallest size.
    static constexpr int kMaxLength = 160;
    std::vector<std::string> tips;
};

// Throws DataError naming the file, the tip and the fault.
TipsTable ParseTipsTable(const std::string& json, const std::string& fileName);
TipsTable LoadTipsTable(const std::filesystem::path& file);

}  // namespace content
