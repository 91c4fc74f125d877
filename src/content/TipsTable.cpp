/*
 * Turns the text of the tips table into a list of 1 to 200 distinct tips in file order, throwing
 * at the first entry that breaks a rule.
 */
#include "content/TipsTable.hpp"

#include <set>

#include "content/DataCheck.hpp"
#include "platform/ui/Format.hpp"

namespace content {

TipsTable ParseTipsTable(const std::string& text, const std::string& file) {
    const nlohmann::json doc = ParseTableDocument(text, file, "sarvorak-tips", "a tips table");
    Checker top(file, "top level");
    const nlohmann::json& list = top.Array(doc, "tips", 1, TipsTable::kMaxTips);
    TipsTable table;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        Checker c(file, "tip " + std::to_string(i + 1));
        const nlohmann::json& e = list[i];
        // The type is checked first: asking the library for a string when the entry is a number
        // would throw its own error, without the tip's number.
        if (!e.is_string()) c.Fail("must be a text, not " + WrittenValue(e));
        const std::string tip = e.get<std::string>();
        // A tab counts as blank here, so a tip of tabs alone is reported as empty; a tab or line
        // break between words is caught by the loop below.
        if (tip.find_first_not_of(" \t") == std::string::npos) c.Fail("is empty");
        for (unsigned char ch : tip)
            if (ch < 0x20 || ch == 0x7f) c.Fail("holds a control character (a tip is one paragraph)");
        const int length = sv::format::Utf8Length(tip);
        if (length > TipsTable::kMaxLength)
            c.Fail("is " + std::to_string(length) + " characters long, more than " +
                   std::to_string(TipsTable::kMaxLength));
        if (!seen.insert(tip).second) c.Fail("repeats an earlier tip");
        table.tips.push_back(tip);
    }
    return table;
}

TipsTable LoadTipsTable(const std::filesystem::path& file) {
    return LoadTableFile<TipsTable>(file, ParseTipsTable);
}

}  // namespace content
