// The number formats the interface shows.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Format.hpp"

namespace {

namespace fmt = sv::format;

TEST(Format, ThousandsSeparators) {
    // Rounding comes before grouping, so 999.5 gains a separator as "1,000", and -0.4 becomes "0"
    // with no minus sign left over.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1500, "-1,500"},
        {999.5, "1,000"},
        {-0.4, "0"},
        {10000, "10,000"},
        {123456789012.0, "123,456,789,012"},
        {NAN, "NaN"},
    };
    for (auto& [v, s] : cases) EXPECT_EQ(fmt::N0(v), s) << v;
}

TEST(Format, NoDecimalsRoundsHalvesAwayFromZero) {
    // The halves 2.5 and -2.5 tell this rule apart from rounding to even, which would give 2 and
    // -2.
    const std::pair<double, const char*> cases[] = {
        {59.6, "60"}, {2.5, "3"}, {-2.5, "-3"}, {0.49, "0"}, {-0.2, "0"}, {7, "7"},
    };
    for (auto& [v, s] : cases) EXPECT_EQ(fmt::F0(v), s) << v;
    EXPECT_EQ(fmt::Fixed(2.345, 2), "2.35");
    EXPECT_EQ(fmt::Fixed(-0.001, 2), "0.00");
    EXPECT_EQ(fmt::Fixed(1.5, 1), "1.5");
}

TEST(Format, HashWritesNothingForZero) {
    const std::pair<double, const char*> cases[] = {
        {87.5, "88"}, {0, ""}, {0.4, ""}, {100, "100"}, {3.2, "3"}, {-12.6, "-13"},
    };
    // The suffix shows the use of the empty result: a zero leaves a bare "%".
    for (auto& [v, s] : cases) EXPECT_EQ(fmt::Hash(v) + "%", std::string(s) + "%") << v;
}

TEST(Format, ZeroPaddedClock) {
    // Minutes are split off before the seconds are rounded, so 59.6 reads "00:60" and not "01:00",
    // while 127 is 2 * 60 + 7.
    const std::pair<double, const char*> cases[] = {
        {127, "02:07"}, {59.6, "00:60"}, {9, "00:09"}, {0, "00:00"}, {600, "10:00"}, {9.6, "00:10"},
    };
    for (auto& [v, s] : cases) EXPECT_EQ(fmt::Clock(v), s) << v;
    EXPECT_EQ(fmt::ZeroPadded(7), "07");
    EXPECT_EQ(fmt::ZeroPadded(12), "12");
}

TEST(Format, GeneralIsTheShortestFaithfulText) {
    // The shortest text is judged at float precision; widened to double, 0.6f would show extra
    // digits.
    EXPECT_EQ(fmt::General(0.6f), "0.6");
    EXPECT_EQ(fmt::General(3.0f), "3");
    EXPECT_EQ(fmt::General(0.40002f), "0.40002");
    EXPECT_EQ(fmt::General(-0.0f), "0");
}

TEST(Format, Utf8LengthCountsCharacters) {
    EXPECT_EQ(fmt::Utf8Length("Player"), 6);
    EXPECT_EQ(fmt::Utf8Length("J\xC3\xBCrgen"), 6);  // one two-byte letter
    EXPECT_EQ(fmt::Utf8Length(""), 0);
}

TEST(Format, CharactersShownCountsWhatAReaderSees) {
    struct Case {
        const char* text;
        int shown;
    };
    // Joined sequences count once: the family is three people linked by two joiners. Flags are
    // made of letter pairs, so four code points give 2. The literal with the lone mark is split in
    // two because "a" is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"Player", 6},
        {"", 0},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 4},                   // Cyrillic, two bytes a letter
        {"e\xCC\x81", 1},                                          // e with a combining acute
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},                   // thumbs up with a skin tone
        {"\xE2\x9D\xA4\xEF\xB8\x8F", 1},                           // heart with the emoji look
        {"1\xEF\xB8\x8F\xE2\x83\xA3", 1},                          // keycap one
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},  // two flags
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},  // a family
        {"\xCC\x81" "a", 2},  // a mark with nothing before it stands alone
        {"\xFF\xFE", 2},      // malformed bytes count one each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmt::CharactersShown(c.text), c.shown);
    }
}

}  // namespace
