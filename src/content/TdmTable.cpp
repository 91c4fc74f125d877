/*
 * Turns the text of the team deathmatch table into a TdmTable, checking values as they are read
 * and giving up at the first that breaks a rule. The match numbers come first, then the lobby
 * block with its timing, and the made-up names last. Since a refusal throws, a caller gets either
 * a table that passed these checks or none.
 */
#include "content/TdmTable.hpp"

#include <set>

#include "content/DataCheck.hpp"
#include "platform/ui/Format.hpp"

namespace content {

TdmTable ParseTdmTable(const std::string& text, const std::string& file) {
    const nlohmann::json doc =
        ParseTableDocument(text, file, "sarvorak-teamdeathmatch", "a team deathmatch table");
    Checker top(file, "top level");
    TdmTable t;
    t.maxPlayersAllowed = top.Int(doc, "maxPlayersAllowed", 2, 8);
    t.maxPlayersAllowedPerTDM = top.Int(doc, "maxPlayersAllowedPerTDM", 1, 999);
    t.playerRespawnSeconds = top.Float(doc, "playerRespawnSeconds", 0.5f, 60);
    t.playerProtectionSeconds = top.Float(doc, "playerProtectionSeconds", 0, 60);
    t.botProtectionSeconds = top.Float(doc, "botProtectionSeconds", 0, 60);
    const nlohmann::json& lobby = top.Field(doc, "lobby");
    Checker l(file, "lobby");
    if (!lobby.is_object()) l.Fail("must be an object");
    t.totalTimeToStartTDM = l.Float(lobby, "totalTimeToStartTDM", 0.5f, 120);
    t.maxTimeToSpawn = l.Float(lobby, "maxTimeToSpawn", 0, 120);
    // Each range alone would let a 10 s spawn time stand beside a 6 s start; equal times pass.
    if (t.maxTimeToSpawn > t.totalTimeToStartTDM)
        l.Fail("maxTimeToSpawn is longer than totalTimeToStartTDM: slots would show after the match starts");
    // Levels are drawn from maxlevel / 2 to maxlevel - 1.
    t.maxlevel = l.Int(lobby, "maxlevel", 2, 999);
    // At least eight names, one for each lobby slot; further ones are kept too.
    const nlohmann::json& names = l.Array(lobby, "names", TdmTable::kLobbySlots, 500);
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        Checker c(file, "lobby name " + std::to_string(i + 1));
        if (!names[i].is_string()) c.Fail("must be a text");
        const std::string name = names[i].get<std::string>();
        if (name.find_first_not_of(' ') == std::string::npos) c.Fail("is empty");
        // Bytes are compared unsigned: as signed values, the UTF-8 bytes of an accented letter
        // (0xC3 0xA9) could be negative, fall below 0x20 and be refused.
        for (unsigned char ch : name)
            if (ch < 0x20 || ch == 0x7f || ch == '<' || ch == '>')
                c.Fail("holds a control character or a markup bracket");
        if (sv::format::Utf8Length(name) > TdmTable::kMaxNameLength)
            c.Fail("is longer than " + std::to_string(TdmTable::kMaxNameLength) + " characters");
        // The comparison is exact, so names differing only in case count as two.
        if (!seen.insert(name).second) c.Fail("repeats an earlier name (no two slots may share one)");
        t.names.push_back(name);
    }
    return t;
}

TdmTable LoadTdmTable(const std::filesystem::path& file) {
    return LoadTableFile<TdmTable>(file, ParseTdmTable);
}

}  // namespace content
