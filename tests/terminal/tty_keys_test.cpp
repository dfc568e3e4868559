// tty_keys_test.cpp: a terminal field under keys and pastes: editing in cells, the cursor, the width limit, wide characters.
#include "tty_fixture.h"

#include "velmora_ids.h"

#include <clocale>
#include <string>

namespace {

/* The edit field of the "keys" test dialog. */
constexpr int IDC_TEXT_ID = 201;

using TtyKeysTest = TtyTest;

std::string ItemText(HWND hDlg, int nId)
{
    char szText[64];
    GetDlgItemText(hDlg, nId, szText, sizeof szText);
    return szText;
}

struct EditCase {
    const char *lpName;
    std::vector<win16::TermEvent> Keys;
    int nCursor;
};

std::vector<win16::TermEvent> Join(std::vector<std::vector<win16::TermEvent>> Parts)
{
    std::vector<win16::TermEvent> All;
    for (auto &Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

/* What the keys do to the text is every backend's rule (the conformance
   suite's); where the terminal's cursor then stands is its own. */
TEST_F(TtyKeysTest, TheCursorStandsWhereTheEditingKeysLeaveIt)
{
    const EditCase Cases[] = {
        {"typing", Chars("100"), 3},
        {"Backspace", Join({Chars("100"), {Key(VK_BACK)}}), 2},
        {"Home and Delete", Join({Chars("100"), {Key(VK_HOME), Key(VK_DELETE)}}), 0},
        {"Left then typing", Join({Chars("12"), {Key(VK_LEFT)}, Chars("3")}), 2},
        {"Right then Backspace", Join({Chars("123"), {Key(VK_HOME), Key(VK_RIGHT), Key(VK_BACK)}}), 0},
        {"End", Join({Chars("45"), {Key(VK_HOME), Key(VK_END)}, Chars("6")}), 3},
        {"Backspace at the start", Join({Chars("9"), {Key(VK_HOME), Key(VK_BACK)}}), 0},
        {"Delete at the end", Join({Chars("9"), {Key(VK_DELETE)}}), 1},
        {"Shift+Home selects, typing replaces", Join({Chars("12"), {Key(VK_HOME, true)}, Chars("7")}), 1},
        /* Nine cells: eight characters and the cursor's own cell. */
        {"typing stops when the field is full", Chars("12345678901"), 8},
    };
    for (const EditCase &Case : Cases) {
        HWND hDlg = Open("velmora");
        Input(hDlg, Case.Keys);
        win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
        EXPECT_TRUE(Cursor.bVisible) << Case.lpName;
        EXPECT_EQ(41 + Case.nCursor, Cursor.Col) << Case.lpName;
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

TEST_F(TtyKeysTest, AnOverlongTextFromTheProgramShowsItsEndWhereTheCursorGoes)
{
    HWND hDlg = Open("velmora");
    SetDlgItemText(hDlg, IDC_FWDPWR, "-1.2345678901234567e+308");
    Input(hDlg, {Key(VK_END), Key(VK_BACK)});
    EXPECT_EQ("\u25C0567e+30 ", Cells(5, 41, 9)) << "the view follows the cursor to the end";
}

win16::TermEvent Pasted(std::u32string Text)
{
    win16::TermEvent Event;
    Event.What = win16::TermEvent::Kind::Paste;
    Event.Text = std::move(Text);
    return Event;
}

win16::TermEvent Typed(char32_t Ch)
{
    win16::TermEvent Event;
    Event.Char = Ch;
    return Event;
}

/* The locale that tells a character's cells, as the program sets it. */
class Utf8Locale {
public:
    Utf8Locale() : Saved(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, Saved.c_str()); }

private:
    std::string Saved;
};

/* A paste takes only characters of one cell each: what the field shows is
   what it holds. */
TEST_F(TtyKeysTest, APasteLeavesOutCharactersWiderOrNarrowerThanACell)
{
    Utf8Locale Locale;
    HWND hDlg = Open("velmora");
    const struct {
        const char *lpName;
        std::u32string Text;
        std::string Expected;
    } Cases[] = {
        {"wide characters", U"\u65E5\u672C\u8A9E" U"1", "1"},
        {"a combining accent", U"5\u0301", "5"},
    };
    for (const auto &Case : Cases) {
        SetDlgItemText(hDlg, IDC_FWDPWR, "");
        Input(hDlg, {Pasted(Case.Text)});
        EXPECT_EQ(Case.Expected, ItemText(hDlg, IDC_FWDPWR)) << Case.lpName;
    }
}

/* Typed one by one, a wide character is refused too, and the arrow beside
   the field stays where it is drawn. */
TEST_F(TtyKeysTest, AWideCharacterTypedIntoAFieldIsNotTaken)
{
    Utf8Locale Locale;
    HWND hDlg = Open("velmora");
    const win16::CursorPlace Start = TtyDriver().Backend().Draw().Cursor;
    const std::string Beside = Cells(Start.Row, Start.Col + 1, 12);
    Input(hDlg, {Typed(U'\u65E5'), Typed(U'\u672C'), Typed(U'\u8A9E'), Char('4')});
    EXPECT_EQ("4", ItemText(hDlg, IDC_FWDPWR));
    EXPECT_EQ("4", Cells(Start.Row, Start.Col, 1));
    EXPECT_EQ(Beside, Cells(Start.Row, Start.Col + 1, 12)) << "the rest of the row, the arrow included";
}

} // namespace
