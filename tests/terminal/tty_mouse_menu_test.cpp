// tty_mouse_menu_test.cpp: clicks on fields, buttons, arrows and the close mark, the menu bar by key and click, and modal boxes.
#include "tty_fixture.h"

#include <functional>

#include "velmora_ids.h"

using Part = win16::TtyBackend::Part;

namespace {

using TtyMouseTest = TtyTest;
using TtyMenuTest = TtyTest;

struct ScrollCall {
    WPARAM wCode;
    HWND hBar;
    int nPosition;
    bool operator==(const ScrollCall &) const = default;
};

std::vector<ScrollCall> ScrollCalls()
{
    std::vector<ScrollCall> Calls;
    for (const Received &R : Sent(WM_VSCROLL))
        Calls.push_back({R.wParam, HIWORD(R.lParam), LOWORD(R.lParam)});
    return Calls;
}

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

TEST_F(TtyMouseTest, SpinArrowsSendLineCodesWithTheBarsHandleThenEndScroll)
{
    HWND hDlg = Open("velmora");
    for (int nBar : {IDC_FWDSPIN, IDC_REVSPIN}) {
        HWND hBar = GetDlgItem(hDlg, nBar);
        Spot Up = Where(hBar, Part::LineUp), Down = Where(hBar, Part::LineDown);
        EXPECT_EQ(Up.Row + 1, Down.Row) << "a pair of arrows, one above the other";
        Log.clear();
        Input(hDlg, ClickOn(hBar, Part::LineUp));
        Input(hDlg, ClickOn(hBar, Part::LineDown));
        std::vector<ScrollCall> Expected = {
            {SB_LINEUP, hBar, 0}, {SB_ENDSCROLL, hBar, 0}, {SB_LINEDOWN, hBar, 0}, {SB_ENDSCROLL, hBar, 0}};
        EXPECT_EQ(Expected, ScrollCalls()) << nBar;
    }
}

TEST_F(TtyMouseTest, AHeldArrowRepeatsAfterAPauseThenQuickly)
{
    HWND hDlg = Open("velmora");
    HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
    Spot Up = Where(hBar, Part::LineUp);
    Log.clear();
    Term().Feed(MouseDown(Up.Row, Up.Col));
    Term().FeedTimeout();
    Term().FeedTimeout();
    Term().FeedTimeout();
    Term().Feed(MouseUp(Up.Row, Up.Col));
    Pump(hDlg);
    std::vector<WPARAM> Codes;
    for (const ScrollCall &C : ScrollCalls())
        Codes.push_back(C.wCode);
    EXPECT_EQ((std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}), Codes);
    /* The waits: none while idle, the pause after the press, then short. */
    std::vector<int> Timeouts = Term().Timeouts;
    ASSERT_EQ(5u, Timeouts.size());
    EXPECT_EQ(-1, Timeouts[0]);
    EXPECT_GT(Timeouts[1], 200);
    EXPECT_LE(Timeouts[2], 50);
    EXPECT_LE(Timeouts[3], 50);
}

/* A held arrow stops the moment it stops being pressed, whatever the
   reason: SB_ENDSCROLL, then no more steps, though the release comes later
   or goes to a menu. */
TEST_F(TtyMouseTest, AHoldEndsWhenTheArrowStopsBeingPressedForAnyReason)
{
    const struct {
        const char *lpName;
        std::function<void(HWND hDlg)> End;
    } Cases[] = {
        {"F10 selects the menu bar", [](HWND) { Term().Feed(Key(VK_F10)); }},
        {"Alt+H opens a menu", [](HWND) { Term().Feed(Key('H', false, false, true)); }},
        {"a modal dialog disables it", [](HWND hDlg) { Term().Then([hDlg] { EnableWindow(hDlg, FALSE); }); }},
        {"the bar hidden", [](HWND hDlg) { Term().Then([hDlg] { ShowWindow(GetDlgItem(hDlg, IDC_FWDSPIN), SW_HIDE); }); }},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = Open("velmora", "VSWR");
        HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
        Spot Up = Where(hBar, Part::LineUp);
        Log.clear();
        Term().Feed(MouseDown(Up.Row, Up.Col));
        Term().FeedTimeout();
        Case.End(hDlg);
        Term().FeedTimeout();
        Term().FeedTimeout();
        Term().Feed(MouseUp(Up.Row, Up.Col));
        Term().Feed(Key(VK_ESCAPE));
        Term().Feed(Key(VK_ESCAPE));
        Pump(hDlg);
        std::vector<WPARAM> Codes;
        for (const ScrollCall &C : ScrollCalls())
            Codes.push_back(C.wCode);
        EXPECT_EQ((std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}), Codes) << Case.lpName;
        EnableWindow(hDlg, TRUE);
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

TEST_F(TtyMouseTest, ABarWithATrackSendsPageAndThumbCodes)
{
    HWND hDlg = Open("keys");
    HWND hBar = GetDlgItem(hDlg, 202);
    Spot Thumb = Where(hBar, Part::Thumb), Track = Where(hBar, Part::PageDown);
    Log.clear();
    Input(hDlg, Click(Track.Row, Track.Col));
    Input(hDlg, {MouseDown(Thumb.Row, Thumb.Col), MouseUp(Thumb.Row + 3, Thumb.Col)});
    std::vector<ScrollCall> Calls = ScrollCalls();
    ASSERT_EQ(5u, Calls.size());
    std::vector<WPARAM> Codes;
    for (const ScrollCall &C : Calls)
        Codes.push_back(C.wCode);
    EXPECT_EQ((std::vector<WPARAM>{SB_PAGEDOWN, SB_ENDSCROLL, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}), Codes);
    EXPECT_GT(Calls[2].nPosition, 0);
    EXPECT_EQ(Calls[2].nPosition, Calls[3].nPosition);
}

TEST_F(TtyMouseTest, TheOwnerOfAModalDialogTakesNoInputAndKeepsItsText)
{
    HWND hOwner = Open("velmora", "VSWR");
    HWND hAbout = 0;
    Spot Calculate = Where(GetDlgItem(hOwner, IDC_CALCULATE));
    Spot Arrow = Where(GetDlgItem(hOwner, IDC_FWDSPIN), Part::LineUp);
    Spot Close = Where(hOwner, Part::Close);
    Spot Field = Where(GetDlgItem(hOwner, IDC_FWDPWR));
    int nTitleRow = 0, nTitleCol = 0;
    ASSERT_TRUE(TtyBackend().FindMenuTitle(hOwner, 1, nTitleRow, nTitleCol));
    Term().Then([&] {
        for (const Received &R : Sent(WM_INITDIALOG))
            if (R.hWnd != hOwner)
                hAbout = R.hWnd;
        Log.clear();
    });
    Term().Feed(Click(Calculate.Row, Calculate.Col));
    Term().Feed(Click(Arrow.Row, Arrow.Col));
    Term().Feed(Click(Close.Row, Close.Col));
    Term().Feed(Click(Field.Row, Field.Col));
    Term().Feed(Click(nTitleRow, nTitleCol));
    Term().Then([&] {
        EXPECT_FALSE(IsWindowEnabled(hOwner));
        for (const Received &R : Log)
            ADD_FAILURE() << "the owner got message " << R.uMsg << " " << R.wParam;
        EXPECT_TRUE(TtyBackend().OpenMenuPath().empty());
        EXPECT_EQ(GetDlgItem(hAbout, IDC_ABOUT_OK), GetFocus());
    });
    Term().Feed(Key(VK_ESCAPE));
    Term().Feed(Key(VK_RETURN));
    Answer = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> BOOL {
        if (hDlg != hOwner && uMsg == WM_COMMAND && wParam == IDC_ABOUT_OK)
            EndDialog(hDlg, 42);
        return uMsg == WM_INITDIALOG;
    };
    EXPECT_EQ(42, DialogBox(Instance(), "swr_about", hOwner, RecordingProc));
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    EXPECT_FALSE(IsWindow(hAbout));
    EXPECT_EQ(GetDlgItem(hOwner, IDC_FWDPWR), GetFocus()) << "the owner's field has the focus again";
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
