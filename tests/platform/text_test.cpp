// text_test.cpp: the layer's texts: UTF-8 decoding by the Unicode standard's rules, encoding, the Windows-1252 code page, and what '&' means in a label.
#include "ansi.h"
#include "labels.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char32_t X = win16::REPLACEMENT_CHARACTER;

/* Ill-formed input gives one U+FFFD per maximal subpart: the longest start
   of a sequence that could still have become a character. */
TEST(Utf8, DecodesWellFormedTextAndReplacesEachMaximalSubpart)
{
    const struct {
        const char *lpName;
        std::string Bytes;
        std::u32string Expected;
    } Cases[] = {
        {"ASCII", "abc", U"abc"},
        {"the edges of each length", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
        {"overlong three bytes", "\xE0\x80\x80", {X, X, X}},
        {"overlong four bytes", "\xF0\x80\x80\x80", {X, X, X, X}},
        {"overlong two bytes", "\xC0\xAF\xC1\xBF", {X, X, X, X}},
        {"a surrogate", "\xED\xA0\x80", {X, X, X}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {X, X, X, X}},
        {"leads that never start a character", "\xF5\x80\xF8\xFF", {X, X, X, X}},
        {"the standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {U'a', X, X, X, U'b', X, U'c', X, X, U'd'}},
        {"cut off at the end", "\xE2\x82", {X}},
        {"cut off before ASCII", "\xF0\x9F\x98" "A", {X, U'A'}},
        {"a stray continuation", "\x80" "1", {X, U'1'}},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(win16::DecodeUtf8(Case.Bytes), Case.Expected) << Case.lpName;
}

TEST(Utf8, EncodesCharactersAndWritesNoCharacterAsReplacement)
{
    EXPECT_EQ(win16::EncodeUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(win16::EncodeUtf8(std::u32string{0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF}),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CodePage, Windows1252RoundTripsAndMarksWhatItLacks)
{
    EXPECT_EQ(win16::AnsiToUtf8("\x80\x9F\xA0\xFF" "A"), "\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF" "A");
    EXPECT_EQ(win16::Utf8ToAnsi("\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF" "A"), "\x80\x9F\xA0\xFF" "A");
    /* A character the code page lacks, and ill-formed bytes, become '?'. */
    EXPECT_EQ(win16::Utf8ToAnsi("\xE6\x97\xA5" "1\xED\xA0\x80"), "?1???");
}

/* One rule for every backend: the text shown and the letter that chooses. */
TEST(Labels, MnemonicMarksAreNotShownAndTheMarkedLetterChooses)
{
    const struct {
        const char *lpText, *lpShown;
        char32_t Letter;
        const char *lpMarked; /* for a toolkit that needs the mark */
    } Cases[] = {
        {"&File", "File", U'F', "&File"},
        {"Save &as", "Save as", U'A', "Save &as"},
        {"Help", "Help", U'H', "&Help"},
        {"R&&D", "R&D", U'R', "&R&&D"},
        {"&&x &y", "&x y", U'Y', "&&x &y"},
        {"trailing&", "trailing&", U'T', "&trailing&"},
        {"", "", 0, ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", U'\u00E9', "&\xC3\xA9t\xC3\xA9"},
    };
    for (const auto &Case : Cases) {
        EXPECT_EQ(Case.lpShown, win16::WithoutMnemonics(std::string_view(Case.lpText))) << Case.lpText;
        EXPECT_EQ(Case.Letter, win16::ChoosingLetter(Case.lpText)) << Case.lpText;
        EXPECT_EQ(Case.lpMarked, win16::WithChoosingLetterMarked(Case.lpText)) << Case.lpText;
    }
}

TEST(Labels, SeparatorsAndGreyedItemsCannotBeChosen)
{
    win16::MenuItemTemplate Command{0, 101, "Exit", {}};
    win16::MenuItemTemplate Empty{0, 0, "", {}};
    win16::MenuItemTemplate Marked{win16::MENU_FLAG_SEPARATOR, 5, "x", {}};
    win16::MenuItemTemplate Greyed{win16::MENU_FLAG_GRAYED, 102, "About", {}};
    win16::MenuItemTemplate EmptyPopup{win16::MENU_FLAG_POPUP, 0, "", {}};
    EXPECT_TRUE(win16::IsMenuChoosable(Command));
    EXPECT_TRUE(win16::IsMenuSeparator(Empty));
    EXPECT_TRUE(win16::IsMenuSeparator(Marked));
    EXPECT_FALSE(win16::IsMenuChoosable(Greyed));
    EXPECT_FALSE(win16::IsMenuSeparator(Greyed));
    EXPECT_FALSE(win16::IsMenuSeparator(EmptyPopup)) << "an empty pop-up is still a pop-up";
}

} // namespace
