// Rich-text markup: runs, nesting, and text that only looks like markup.
#include <gtest/gtest.h>

#include "platform/ui/RichText.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestWorld.hpp"

namespace {

using sv::Color;
using sv::TextRun;

// The tests feed markup to the parser with a plain white, size 20 base style and compare the
// styled runs that come back. Stripping and escaping are checked against the same parser, so the
// three must agree on what counts as a tag. The last test reaches the parser through a Text
// component, whose runs must follow its fields.
const Color kOrange{1, 165 / 255.0f, 0, 1};
const Color kBase{1, 1, 1, 1};

sv::TextStyle Base() {
    sv::TextStyle s;
    s.color = kBase;
    s.size = 20;
    return s;
}

TEST(RichText, ParsesNestedTagsIntoRuns) {
    const auto runs = sv::ParseRichText("<color=orange>12<size=30> x</size></color> COINS", Base());
    // Adjacent closing tags leave no empty run between them, so there are three runs, and the size
    // tag keeps the colour that encloses it.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{"12", kOrange, 20}));
    EXPECT_EQ(runs[1], (TextRun{" x", kOrange, 30}));
    EXPECT_EQ(runs[2], (TextRun{" COINS", kBase, 20}));
}

TEST(RichText, ClosingTagEndsTheInnermostOfItsKind) {
    const auto runs = sv::ParseRichText("<color=red>a<color=#00FF00>b</color>c</color>d", Base());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[1].color, Color(0, 1, 0, 1));
    // Closing the inner colour restores the outer red, not the base colour, so open tags must nest
    // as a stack.
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].color, kBase);
}

TEST(RichText, WhatIsNotAKnownTagStaysAsText) {
    struct Case {
        const char* in;
        const char* plain;
    };
    // A rejected opening tag leaves its closing tag with nothing to match, so both stay visible.
    // An unclosed known tag is still consumed and applies to the end of the text.
    const Case cases[] = {
        {"<foo>bar</foo>", "<foo>bar</foo>"},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
        {"a</color>b", "a</color>b"},              // nothing open
        {"<size=0>x</size>", "<size=0>x</size>"},  // no such size
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"5 < 6 and 7 > 3", "5 < 6 and 7 > 3"},
        {"<<b>x</b>", "<x"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},  // five digits
        {"<b>open to the end", "open to the end"},
        {"<color=\"orange\">q</color>", "q"},
        {"<COLOR=red>x</COLOR>", "<COLOR=red>x</COLOR>"},  // tag names are lower case
        {"<color=Orange>x</color>", "x"},                  // colour names are not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sv::StripRichText(c.in), c.plain);
        // Joining the runs must give the stripped text, or what is drawn and what is measured as
        // plain text would differ.
        std::string joined;
        for (auto& r : sv::ParseRichText(c.in, Base())) joined += r.text;
        EXPECT_EQ(joined, c.plain);
    }
}

TEST(RichText, EscapedTextShowsAsWritten) {
    // The samples include whole tags, stray closers, doubled brackets and text that needs no
    // escaping; each must come back exactly as written.
    for (const char* raw : {"<color=red>Ann", "</b>", "<lt>", "a<b>b</b>", "<<color=red>>x</color>", "5 < 6",
                            "plain", "<size=40>"}) {
        SCOPED_TRACE(raw);
        const std::string escaped = sv::EscapeMarkup(raw);
        EXPECT_EQ(sv::StripRichText(escaped), raw);
        const auto runs = sv::ParseRichText(escaped, Base());
        // A single run shows that escaped brackets neither change the style nor split the text.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], (TextRun{raw, kBase, 20}));
        // Inside markup of its own it takes that markup's style.
        const auto inside = sv::ParseRichText("<color=orange>" + escaped + "</color>!", Base());
        // The escaped text must not close the surrounding colour early, or the exclamation mark
        // would not be the second run.
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_EQ(inside[0], (TextRun{raw, kOrange, 20}));
    }
}

TEST(RichText, ColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color expect;
    };
    // Short forms double each digit, so the final 8 in #0F08 becomes hex 88, which is 136 of 255.
    // Hex digits are accepted in either case.
    const Case cases[] = {
        {"orange", true, kOrange},
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#0F0", true, {0, 1, 0, 1}},
        {"#0F08", true, {0, 1, 0, 136 / 255.0f}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"transparent", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Color out;
        EXPECT_EQ(sv::ParseColorValue(c.value, out), c.ok);
        // The output colour is compared for accepted values alone; what a failed parse leaves in
        // it is not part of this test.
        if (c.ok) {
            EXPECT_EQ(out, c.expect);
        }
    }
}

TEST(RichText, BoldItalicAndTheTextsAlpha) {
    sv::TextStyle faded = Base();
    faded.color.a = 0.5f;
    const auto runs = sv::ParseRichText("<b>B</b><i><color=red>I</color></i>", faded);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].italic);
    EXPECT_TRUE(runs[1].italic);
    // The tag supplies the red, but its opaque alpha does not override the base style's 0.5.
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 0.5f));  // a faded text fades its coloured words too
}

class TextComponentTest : public svtest::TestWorld {};

TEST_F(TextComponentTest, RunsFollowTextColourSizeAndTheRichTextSwitch) {
    auto& t = world().Create("Label").AddComponent<sv::Text>();
    t.color = kBase;
    t.fontSize = 18;
    t.SetText("<color=orange>5</color> MEDKIT");
    ASSERT_EQ(t.runs().size(), 2u);
    EXPECT_EQ(t.runs()[1].size, 18);
    EXPECT_EQ(t.plainText(), "5 MEDKIT");
    t.fontSize = 24;
    // SetText is not called again, so the runs must be brought up to date from the changed field
    // when they are read.
    EXPECT_EQ(t.runs()[1].size, 24);
    t.richText = false;
    ASSERT_EQ(t.runs().size(), 1u);
    // With markup off, the source string comes back whole as one run, tags included.
    EXPECT_EQ(t.runs()[0].text, "<color=orange>5</color> MEDKIT");
}

}  // namespace
