/*
 * Turns the level JSON into a LevelTable, stopping at the first entry that breaks a rule. Parsing
 * walks the chapters, then their levels, then the endless tiers, and a fresh Checker for each
 * entry carries its place in the file into an error message. Campaign levels and endless tiers
 * share one reader for the shooting values. Loading from disk passes the parser to the common
 * table loader, and the folder lookup at the end decides where the data files sit.
 */
#include "content/LevelTable.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "content/DataCheck.hpp"
#include "match/LevelStats.hpp"
#include "platform/core/AtomicFile.hpp"

namespace content {
using nlohmann::json;

namespace {

// Shared by campaign levels and endless tiers, so a range changed here applies to both; the lower
// bound on FireRate keeps it above zero.
void ReadShooting(const Checker& c, const json& e, LevelRecord& r) {
    r.EnemyBulletAccuracy = c.Float(e, "EnemyBulletAccuracy", 0.0f, 1.0f);
    r.BulletMode = c.Int(e, "BulletMode", 0, 3);
    r.FireRate = c.Float(e, "FireRate", 0.05f, 10.0f);
}

}  // namespace

LevelTable ParseLevelTable(const std::string& text, const std::string& file) {
    const json doc = ParseTableDocument(text, file, "sarvorak-levels", "a level table");
    Checker top(file, "top level");
    const json& chapters = top.Field(doc, "chapters");
    // The loop below indexes by the constant, not by the list's size, so the exact count has to be
    // settled first.
    if (!chapters.is_array() || chapters.size() != LevelTable::kChapters)
        top.Fail("chapters must list exactly " + std::to_string(LevelTable::kChapters) + " chapters");

    LevelTable table;
    for (int ci = 0; ci < LevelTable::kChapters; ++ci) {
        const std::string chapterName = "chapter " + std::to_string(ci + 1);
        Checker cc(file, chapterName);
        const json& ch = chapters[static_cast<size_t>(ci)];
        // The written number must match the position, since lookups go by position: the third
        // entry has ci = 2 and must say chapter 3.
        if (cc.Int(ch, "chapter", 1, LevelTable::kChapters) != ci + 1)
            cc.Fail("chapters must be in order 1 to 5");
        const json& levels = cc.Field(ch, "levels");
        if (!levels.is_array() || levels.size() != LevelTable::kLevelsPerChapter)
            cc.Fail("must list exactly " + std::to_string(LevelTable::kLevelsPerChapter) + " levels");
        std::vector<LevelRecord> out;
        for (int li = 0; li < LevelTable::kLevelsPerChapter; ++li) {
            const json& e = levels[static_cast<size_t>(li)];
            Checker c(file, chapterName + " level " + std::to_string(li + 1));
            if (c.Int(e, "level", 1, LevelTable::kLevelsPerChapter) != li + 1)
                c.Fail("levels must be in order 1 to 20");
            LevelRecord r;
            r.LevelTotalTime = c.Int(e, "LevelTotalTime", 10, 3600);
            r.LevelTotalEnemies = c.Int(e, "LevelTotalEnemies", 1, 200);
            ReadShooting(c, e, r);
            r.HeadShots = c.Int(e, "HeadShots", 0, 200);
            r.ChanllengeTime = c.Float(e, "ChanllengeTime", 0.0f, 3600.0f);
            r.WinHealth = c.Int(e, "WinHealth", 0, 100);
            r.UseGrenades = c.Int(e, "UseGrenades", 0, 50);
            r.UseMedKit = c.Int(e, "UseMedKit", 0, 50);
            r.UseLaunchers = c.Int(e, "UseLaunchers", 0, 50);
            r.UseSRS = c.Int(e, "UseSRS", 0, 200);
            r.Priorities = c.Bool(e, "Priorities");
            // Goals are checked against the level's own limits: 12 headshots in a level of 10
            // enemies passes both range checks yet could never be met.
            if (r.HeadShots > r.LevelTotalEnemies)
                c.Fail("HeadShots asks for more headshots than the level has kills");
            if (r.UseSRS > r.LevelTotalEnemies)
                c.Fail("UseSRS asks for more sniper kills than the level has kills");
            if (r.ChanllengeTime > static_cast<float>(r.LevelTotalTime))
                c.Fail("ChanllengeTime is longer than the level's time limit");
            out.push_back(r);
        }
        table.chapters.push_back(std::move(out));
    }

    const json& endless = top.Field(doc, "endless");
    if (!endless.is_array() || endless.size() != LevelTable::kEndlessTiers)
        top.Fail("endless must list exactly " + std::to_string(LevelTable::kEndlessTiers) + " tiers");
    for (int ti = 0; ti < LevelTable::kEndlessTiers; ++ti) {
        Checker c(file, "endless tier " + std::to_string(ti));
        const json& e = endless[static_cast<size_t>(ti)];
        if (c.Int(e, "tier", 0, LevelTable::kEndlessTiers - 1) != ti)
            c.Fail("tiers must be in order 0 to 19");
        LevelRecord r;
        ReadShooting(c, e, r);
        table.endless.push_back(r);
    }
    return table;
}

LevelTable LoadLevelTable(const std::filesystem::path& file) {
    return LoadTableFile<LevelTable>(file, &ParseLevelTable);
}

std::filesystem::path DataTablesFolder() {
    // A variable that is set but empty counts as unset; otherwise the tables would be looked for
    // under an empty path.
    if (const char* env = std::getenv("SARVORAK_GAME_DATA"); env && *env) return env;
#ifdef SV_SOURCE_DIR
    return std::filesystem::path(SV_SOURCE_DIR) / "data";
#else
    return std::filesystem::current_path() / "data";
#endif
}

}  // namespace content
