// tty_mouse_menu_test.cpp: what the terminal shows of clicks and menus: the cursor where a field is clicked, a pressed button, a pop-up drawn and clicked.
#include "tty_fixture.h"

#include <functional>

#include "velmora_ids.h"

using Part = win16::TtyBackend::Part;

namespace {

using TtyMouseTest = TtyTest;
using TtyMenuTest = TtyTest;

TEST_F(TtyMouseTest, AClickInAFieldFocusesItWithTheCursorWhereClicked)
{
    HWND hDlg = Open("velmora");
    HWND hRev = GetDlgItem(hDlg, IDC_REVPWR);
    SetDlgItemText(hDlg, IDC_REVPWR, "1234");
    Log.clear();
    /* The field's cells start at column 41 of row 9; the third is clicked. */
    Input(hDlg, Click(9, 43));
    EXPECT_EQ(hRev, GetFocus());
    ASSERT_EQ(1u, Commands(EN_SETFOCUS).size());
    EXPECT_EQ(hRev, LOWORD(Commands(EN_SETFOCUS)[0].lParam));
    Input(hDlg, Chars("x"));
    char szText[10];
    GetDlgItemText(hDlg, IDC_REVPWR, szText, sizeof szText);
    EXPECT_STREQ("12x34", szText);
}

/* A button looks pressed while the mouse holds it, and clicks only if the
   mouse comes up on it. */
TEST_F(TtyMouseTest, AButtonLooksPressedWhileHeldAndLetGoElsewhereDoesNothing)
{
    HWND hDlg = Open("velmora");
    Spot Face = Where(GetDlgItem(hDlg, IDC_CALCULATE));
    Input(hDlg, {MouseDown(Face.Row, Face.Col)});
    EXPECT_EQ(win16::CellStyle::Pressed, StyleAt(Face.Row, Face.Col));
    EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "nothing until the mouse comes up";
    Input(hDlg, {MouseUp(Face.Row + 3, Face.Col)});
    EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "let go elsewhere, nothing happens";
    EXPECT_NE(win16::CellStyle::Pressed, StyleAt(Face.Row, Face.Col));
}

/* The close mark acts as a button does: drawn pressed while held, and on
   the mouse coming up on it, so that a press can be taken back by letting
   go elsewhere. */
TEST_F(TtyMouseTest, TheCloseMarkAsksToCloseOnlyWhenTheMouseComesUpOnIt)
{
    const struct {
        const char *lpName;
        int nReleaseRows, nReleaseCols; /* from the mark */
        bool bCloses;
    } Cases[] = {
        {"let go on the mark", 0, 0, true},
        {"let go on the mark's next cell", 0, 1, true},
        {"let go below the mark", 2, 0, false},
        {"let go on the title", 0, -10, false},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = Open("velmora");
        const Spot Mark = Where(hDlg, Part::Close);
        ASSERT_GE(Mark.Row, 0);
        Log.clear();
        Input(hDlg, {MouseDown(Mark.Row, Mark.Col)});
        EXPECT_TRUE(Sent(WM_SYSCOMMAND).empty()) << Case.lpName << ": nothing until the mouse comes up";
        EXPECT_EQ(win16::CellStyle::Pressed, StyleAt(Mark.Row, Mark.Col)) << Case.lpName << ": drawn pressed while held";
        Input(hDlg, {MouseUp(Mark.Row + Case.nReleaseRows, Mark.Col + Case.nReleaseCols)});
        EXPECT_EQ(Case.bCloses ? 1u : 0u, Sent(WM_SYSCOMMAND).size()) << Case.lpName;
        DestroyWindow(hDlg);
    }
}

/* A pop-up opened from the keyboard is drawn under its title with its
   first item highlighted, and the cursor on it for a screen reader. */
TEST_F(TtyMenuTest, AKeyboardOpenedPopUpIsDrawnUnderItsTitleWithTheCursorOnItsItem)
{
    HWND hDlg = Open("velmora", "VSWR");
    Input(hDlg, {Key('H', false, false, true)});
    EXPECT_EQ("│ About │", Cells(4, 7, 9)) << "the pop-up under its title";
    EXPECT_EQ(win16::CellStyle::MenuSelected, StyleAt(4, 9));
    win16::CursorPlace Cursor = TtyDriver().Backend().Draw().Cursor;
    EXPECT_TRUE(Cursor.bVisible);
    EXPECT_EQ(4, Cursor.Row);
    EXPECT_EQ(9, Cursor.Col);
}

TEST_F(TtyMenuTest, ClicksOpenATitleChooseAnItemOrCloseTheMenu)
{
    HWND hDlg = Open("velmora", "VSWR");
    int nRow = 0, nCol = 0;
    ASSERT_TRUE(TtyDriver().Backend().FindMenuTitle(hDlg, 0, nRow, nCol));
    Input(hDlg, Click(nRow, nCol));
    EXPECT_EQ((std::vector<int>{0, -1}), TtyDriver().Backend().OpenMenuPath()) << "opened by the mouse: no item selected";
    Input(hDlg, Click(20, 70));
    EXPECT_TRUE(TtyDriver().Backend().OpenMenuPath().empty()) << "a click elsewhere closes it";
    EXPECT_TRUE(Sent(WM_COMMAND).empty());
    ASSERT_TRUE(TtyDriver().Backend().FindMenuTitle(hDlg, 1, nRow, nCol));
    Input(hDlg, Click(nRow, nCol));
    Input(hDlg, Click(nRow + 2, nCol + 1));
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(IDM_ABOUT, Seen[0].wParam);
    EXPECT_EQ(0, Seen[0].lParam);
}

} // namespace
