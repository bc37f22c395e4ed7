// The labels' rich-text subset: nesting, merging of equal styles, and malformed tags kept as text.
#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"

using namespace platform;

namespace {

// The style text has outside any tag. Tags replace single parts of it, so the expected runs below
// differ from it just in the parts that their tags name.
const TextStyle kBase{{1, 1, 1, 1}, false, 40};

TextStyle with(Color c, bool bold, int size) { return {c, bold, size}; }

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

}  // namespace

TEST(UiRichText, NestedTagsGiveStyledRuns) {
    // An inner tag keeps what the outer ones set: d is red, bold and 60 high. A closing tag
    // restores the style around it, so e is red but no longer bold. The two closing tags in a row
    // leave no empty run between d and e.
    const auto runs = parseRichText("a<color=#ff0000>b<b>c<size=60>d</size></b>e</color>f", kBase);
    const std::vector<TextRun> expected{
        {"a", kBase},
        {"b", with(kRed, false, 40)},
        {"c", with(kRed, true, 40)},
        {"d", with(kRed, true, 60)},
        {"e", with(kRed, false, 40)},
        {"f", kBase},
    };
    EXPECT_EQ(runs, expected);
}

TEST(UiRichText, ColourValuesAndAlpha) {
    const TextStyle faded{{1, 1, 1, 0.5f}, false, 40};
    auto runs = parseRichText("<color=#00FF80>x</color>", faded);
    // Checked with ASSERT because the lines after it index the first run, which would be out of
    // bounds on an empty result.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].style.color.g, 1);
    EXPECT_NEAR(runs[0].style.color.b, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(runs[0].style.color.a, 0.5f) << "six digits keep the label's alpha";
    // With eight digits the last pair is the alpha: hex 40 is 64, so the result is 64 / 255 and
    // the base alpha of 1 is not used.
    runs = parseRichText("<color=#ff000040>x</color>", kBase);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].style.color.a, 64 / 255.0f, 1e-6f);
}

TEST(UiRichText, MalformedTagsStayText) {
    struct Case {
        const char* text;
        std::vector<TextRun> expected;
    };
    // A tag counts when its name is known, its value is valid and a matching close follows;
    // otherwise its characters stay in the text. They then merge with neighbours of equal style,
    // which is why most rejected cases expect one single run. A rejected opening also leaves its
    // close as text. Input without visible text gives no runs at all, not one empty run.
    const Case cases[] = {
        {"plain", {{"plain", kBase}}},
        {"<i>x</i>", {{"<i>x</i>", kBase}}},                              // not one of ours
        {"<b>never closed", {{"<b>never closed", kBase}}},
        {"stray</b> close", {{"stray</b> close", kBase}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},  // five digits
        {"<color=#gg0000>x</color>", {{"<color=#gg0000>x</color>", kBase}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", kBase}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", kBase}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", kBase}}},
        {"<b=1>x</b>", {{"<b=1>x</b>", kBase}}},
        {"a < b > c", {{"a < b > c", kBase}}},
        {"<<b>x</b>", {{"<", kBase}, {"x", with(kWhite, true, 40)}}},
        {"<b>x</b", {{"<b>x</b", kBase}}},
        // Crossed tags: the inner close does not match the open colour, so it and <b> stay text.
        {"<b><color=#ff0000>x</b></color>", {{"<b>", kBase}, {"x</b>", with(kRed, false, 40)}}},
        {"", {}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRichText(c.text, kBase), c.expected);
    }
}

TEST(UiRichText, MultiByteTextPassesThrough) {
    // These characters take several bytes each in UTF-8. The parser may cut the text at tags, but
    // must not split or alter the bytes between them.
    const auto runs = parseRichText("第<color=#ff0000>12</color>关", kBase);
    const std::vector<TextRun> expected{{"第", kBase}, {"12", with(kRed, false, 40)}, {"关", kBase}};
    EXPECT_EQ(runs, expected);
}

TEST(UiRichText, LabelParsesAgainAfterAChange) {
    Label label;
    // The label's fields are written directly, with no setter to announce a change, so runs()
    // itself has to give a result that matches the current text, size and flag.
    label.text = "<b>+50</b>";
    label.fontSize = 30;
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "+50");
    EXPECT_TRUE(label.runs()[0].style.bold);
    // No size tag is present, so the run takes its size from fontSize: the label's own fields form
    // the base style handed to the parser.
    EXPECT_EQ(label.runs()[0].style.size, 30);

    label.text = "200";
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "200");
    EXPECT_FALSE(label.runs()[0].style.bold);

    // With rich text off the tags are shown as typed and no bold is taken from them.
    label.richText = false;
    label.text = "<b>raw</b>";
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "<b>raw</b>");
}
