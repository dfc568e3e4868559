// tty_mouse_menu_test.cpp: clicks on fields, buttons, arrows and the close mark, the menu bar by key and click, and modal boxes.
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
    /* The field's cells start at column 27 of row 9; the third is clicked. */
    Input(hDlg, Click(9, 29));
    EXPECT_EQ(hRev, GetFocus());
    ASSERT_EQ(1u, Commands(EN_SETFOCUS).size());
    EXPECT_EQ(hRev, LOWORD(Commands(EN_SETFOCUS)[0].lParam));
    Input(hDlg, Chars("x"));
    char szText[10];
    GetDlgItemText(hDlg, IDC_REVPWR, szText, sizeof szText);
    EXPECT_STREQ("12x34", szText);
}

TEST_F(TtyMouseTest, AButtonIsClickedWhenTheMouseComesUpOnIt)
{
    HWND hDlg = Open("velmora");
    HWND hCalculate = GetDlgItem(hDlg, IDC_CALCULATE);
    Spot Face = Where(hCalculate);
    Input(hDlg, {MouseDown(Face.Row, Face.Col)});
    EXPECT_EQ(win16::CellStyle::Pressed, StyleAt(Face.Row, Face.Col));
    EXPECT_TRUE(Commands(BN_CLICKED).empty());
    Input(hDlg, {MouseUp(Face.Row, Face.Col)});
    std::vector<Received> Clicked = Commands(BN_CLICKED);
    ASSERT_EQ(1u, Clicked.size());
    EXPECT_EQ(IDC_CALCULATE, Clicked[0].wParam);
    EXPECT_EQ(hCalculate, LOWORD(Clicked[0].lParam));
    EXPECT_EQ(hCalculate, GetFocus()) << "a clicked button takes the focus";
    Log.clear();
    Input(hDlg, {MouseDown(Face.Row, Face.Col), MouseUp(Face.Row + 3, Face.Col)});
    EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "let go elsewhere, nothing happens";
}

TEST_F(TtyMenuTest, AltWithAPopupsFirstLetterOpensItAndEnterChooses)
{
    HWND hDlg = Open("velmora", "VSWR");
    Input(hDlg, {Key('H', false, false, true)});
    EXPECT_EQ((std::vector<int>{1, 0}), TtyBackend().OpenMenuPath()) << "Help open, About highlighted";
    EXPECT_EQ("│ About │", Cells(4, 13, 9)) << "the pop-up under its title";
    EXPECT_EQ(win16::CellStyle::MenuSelected, StyleAt(4, 15));
    win16::CursorPlace Cursor = TtyBackend().Draw().Cursor;
    EXPECT_TRUE(Cursor.bVisible) << "on the highlighted item, for a screen reader";
    EXPECT_EQ(4, Cursor.Row);
    EXPECT_EQ(15, Cursor.Col);
    Input(hDlg, {Key(VK_RETURN)});
    EXPECT_TRUE(TtyBackend().OpenMenuPath().empty());
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(IDM_ABOUT, Seen[0].wParam);
    EXPECT_EQ(0, Seen[0].lParam);
    EXPECT_TRUE(Commands(EN_KILLFOCUS).empty()) << "the field kept the focus";
}

struct MenuWalk {
    const char *lpName;
    std::vector<win16::TermEvent> Keys;
    std::vector<int> Path; /* the open menu afterwards */
    WPARAM wCommand;       /* 0: none */
};

TEST_F(TtyMenuTest, TheKeyboardWalksTheMenuBar)
{
    const MenuWalk Walks[] = {
        {"F10 highlights the first title", {Key(VK_F10)}, {0}, 0},
        {"Right moves along the bar", {Key(VK_F10), Key(VK_RIGHT)}, {1}, 0},
        {"Right wraps round", {Key(VK_F10), Key(VK_RIGHT), Key(VK_RIGHT)}, {0}, 0},
        {"Enter opens the title", {Key(VK_F10), Key(VK_RETURN)}, {0, 0}, 0},
        {"Down opens it too", {Key(VK_F10), Key(VK_DOWN)}, {0, 0}, 0},
        {"Left and Right move between open pop-ups", {Key('F', false, false, true), Key(VK_LEFT)}, {1, 0}, 0},
        {"Escape closes the pop-up", {Key('F', false, false, true), Key(VK_ESCAPE)}, {0}, 0},
        {"and again leaves the bar", {Key('F', false, false, true), Key(VK_ESCAPE), Key(VK_ESCAPE)}, {}, 0},
        {"F10 leaves it", {Key(VK_F10), Key(VK_F10)}, {}, 0},
        {"a letter opens the title", {Key(VK_F10), Char('h')}, {1, 0}, 0},
        {"a letter chooses the item", {Key('F', false, false, true), Char('e')}, {}, IDM_EXIT},
        {"F10, Right, Enter, Enter", {Key(VK_F10), Key(VK_RIGHT), Key(VK_RETURN), Key(VK_RETURN)}, {}, IDM_ABOUT},
    };
    for (const MenuWalk &Walk : Walks) {
        HWND hDlg = Open("velmora", "VSWR");
        Input(hDlg, Walk.Keys);
        EXPECT_EQ(Walk.Path, TtyBackend().OpenMenuPath()) << Walk.lpName;
        std::vector<Received> Seen = Sent(WM_COMMAND);
        if (Walk.wCommand) {
            ASSERT_EQ(1u, Seen.size()) << Walk.lpName;
            EXPECT_EQ(Walk.wCommand, Seen[0].wParam) << Walk.lpName;
            EXPECT_EQ(0, Seen[0].lParam) << Walk.lpName;
        } else
            EXPECT_TRUE(Seen.empty()) << Walk.lpName;
        char szText[10];
        GetDlgItemText(hDlg, IDC_FWDPWR, szText, sizeof szText);
        EXPECT_STREQ("", szText) << Walk.lpName << ": the menu's keys type nothing";
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows. */
TEST_F(TtyMenuTest, AKeyboardOpensAPopupOnItsFirstItem)
{
    const struct {
        const char *lpName;
        std::vector<win16::TermEvent> Keys;
        WPARAM Command;
    } Cases[] = {
        {"Alt+H, Enter", {Key('H', false, false, true), Key(VK_RETURN)}, IDM_ABOUT},
        {"Alt+F, Enter", {Key('F', false, false, true), Key(VK_RETURN)}, IDM_EXIT},
        {"F10, Down, Enter", {Key(VK_F10), Key(VK_DOWN), Key(VK_RETURN)}, IDM_EXIT},
        {"F10, Right, Enter, Enter", {Key(VK_F10), Key(VK_RIGHT), Key(VK_RETURN), Key(VK_RETURN)}, IDM_ABOUT},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = Open("velmora", "VSWR");
        Input(hDlg, Case.Keys);
        std::vector<Received> Seen = Sent(WM_COMMAND);
        ASSERT_EQ(1u, Seen.size()) << Case.lpName;
        EXPECT_EQ(Case.Command, Seen[0].wParam) << Case.lpName;
        DestroyWindow(hDlg);
        Opened.clear();
        Log.clear();
    }
}

TEST_F(TtyMenuTest, ClicksOpenATitleChooseAnItemOrCloseTheMenu)
{
    HWND hDlg = Open("velmora", "VSWR");
    int nRow = 0, nCol = 0;
    ASSERT_TRUE(TtyBackend().FindMenuTitle(hDlg, 0, nRow, nCol));
    Input(hDlg, Click(nRow, nCol));
    EXPECT_EQ((std::vector<int>{0, -1}), TtyBackend().OpenMenuPath()) << "opened by the mouse: no item selected";
    Input(hDlg, Click(20, 70));
    EXPECT_TRUE(TtyBackend().OpenMenuPath().empty()) << "a click elsewhere closes it";
    EXPECT_TRUE(Sent(WM_COMMAND).empty());
    ASSERT_TRUE(TtyBackend().FindMenuTitle(hDlg, 1, nRow, nCol));
    Input(hDlg, Click(nRow, nCol));
    Input(hDlg, Click(nRow + 2, nCol + 1));
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(IDM_ABOUT, Seen[0].wParam);
    EXPECT_EQ(0, Seen[0].lParam);
}

TEST_F(TtyMenuTest, NestedPopupsAndSeparators)
{
    HWND hDlg = Open("withmenu", "nested");
    Input(hDlg, {Key('E', false, false, true), Key(VK_DOWN)});
    EXPECT_EQ((std::vector<int>{0, 2}), TtyBackend().OpenMenuPath()) << "Down skips the separator";
    Input(hDlg, {Key(VK_RIGHT)});
    EXPECT_EQ((std::vector<int>{0, 2, 0}), TtyBackend().OpenMenuPath()) << "Right opens More";
    Input(hDlg, {Key(VK_RETURN)});
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(302, Seen[0].wParam);
}

} // namespace
