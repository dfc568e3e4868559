// keyboard_test.cpp: the dialog keyboard rules: Tab order, Enter and Escape, keys through the loop, closing from the keyboard.
#include "layer_fixture.h"

#include "velmora_ids.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

/* The edit field of the "keys" test dialog. */
constexpr int IDC_TEXT_ID = 201;

using KeyboardTest = LayerTest;

QLineEdit *EditOf(HWND hDlg, int nId) { return static_cast<QLineEdit *>(WidgetOf(GetDlgItem(hDlg, nId))); }

TEST_F(KeyboardTest, TabVisitsTheTabStopsInTemplateOrderAndShiftTabGoesBack)
{
    HWND hDlg = Open("velmora");
    ASSERT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), GetFocus());
    const int Forward[] = {IDC_REVPWR, IDC_CALCULATE, IDC_CLOSE, IDC_FWDPWR};
    for (int nId : Forward) {
        Press(hDlg, Qt::Key_Tab);
        EXPECT_EQ(GetDlgItem(hDlg, nId), GetFocus()) << "Tab to " << nId;
    }
    const int Backward[] = {IDC_CLOSE, IDC_CALCULATE, IDC_REVPWR, IDC_FWDPWR};
    for (int nId : Backward) {
        Press(hDlg, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(GetDlgItem(hDlg, nId), GetFocus()) << "Shift+Tab to " << nId;
    }
}

TEST_F(KeyboardTest, TabSkipsDisabledAndHiddenControlsAndSelectsAnEditsText)
{
    HWND hDlg = Open("velmora");
    EnableWindow(GetDlgItem(hDlg, IDC_REVPWR), FALSE);
    ShowWindow(GetDlgItem(hDlg, IDC_CALCULATE), SW_HIDE);
    Press(hDlg, Qt::Key_Tab);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_CLOSE), GetFocus());
    SetDlgItemText(hDlg, IDC_FWDPWR, "12.5");
    Press(hDlg, Qt::Key_Tab);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), GetFocus());
    EXPECT_EQ("12.5", EditOf(hDlg, IDC_FWDPWR)->selectedText().toStdString());
}

TEST_F(KeyboardTest, KeysReachTheFocusedControlOnlyThroughTheMessageLoop)
{
    HWND hDlg = Open("velmora");
    QTest::keyClicks(EditOf(hDlg, IDC_FWDPWR), "100");
    EXPECT_EQ("", EditOf(hDlg, IDC_FWDPWR)->text().toStdString()) << "nothing typed before the loop runs";
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(WM_KEYDOWN, Msg.message);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), Msg.hwnd);
    EXPECT_EQ('1', Msg.wParam);
    Pump(hDlg);
    EXPECT_EQ("100", EditOf(hDlg, IDC_FWDPWR)->text().toStdString());
    Press(hDlg, Qt::Key_Backspace);
    Press(hDlg, Qt::Key_Home);
    Press(hDlg, Qt::Key_Delete);
    EXPECT_EQ("0", EditOf(hDlg, IDC_FWDPWR)->text().toStdString());
}

TEST_F(KeyboardTest, EditsSendChangeAndFocusNotificationsFromTheControl)
{
    HWND hDlg = Open("velmora");
    Log.clear();
    TypeText(hDlg, "4");
    Press(hDlg, Qt::Key_Tab);
    ExpectTypingThenTabNotifications(hDlg, IDC_FWDPWR, IDC_REVPWR);
}

struct DialogKeyCase {
    const char *lpDialog;
    int nFocus;
    Qt::Key Key;
    WPARAM wCommand;
    int nSourceId; /* 0: no control named */
};

TEST_F(KeyboardTest, EnterAndEscapeSendTheirCommands)
{
    const DialogKeyCase Cases[] = {
        {"velmora", IDC_FWDPWR, Qt::Key_Return, IDOK, 0},
        {"velmora", IDC_FWDPWR, Qt::Key_Escape, IDCANCEL, 0},
        {"velmora", IDC_CALCULATE, Qt::Key_Return, IDC_CALCULATE, IDC_CALCULATE},
        {"velmora", IDC_CLOSE, Qt::Key_Enter, IDC_CLOSE, IDC_CLOSE},
        {"velmora", IDC_CALCULATE, Qt::Key_Escape, IDCANCEL, 0},
        {"keys", IDC_TEXT_ID, Qt::Key_Return, IDOK, IDOK},
        {"keys", IDC_TEXT_ID, Qt::Key_Escape, IDCANCEL, IDCANCEL},
        {"keys", IDCANCEL, Qt::Key_Return, IDCANCEL, IDCANCEL},
    };
    for (const DialogKeyCase &Case : Cases) {
        HWND hDlg = Open(Case.lpDialog);
        SetFocus(GetDlgItem(hDlg, Case.nFocus));
        Log.clear();
        Press(hDlg, Case.Key);
        std::vector<Received> Commands = Sent(WM_COMMAND);
        ASSERT_EQ(1u, Commands.size()) << Case.lpDialog << " " << Case.nFocus << " key " << Case.Key;
        EXPECT_EQ(Case.wCommand, Commands[0].wParam);
        EXPECT_EQ(Case.nSourceId ? GetDlgItem(hDlg, Case.nSourceId) : 0, LOWORD(Commands[0].lParam));
        EXPECT_EQ(BN_CLICKED, HIWORD(Commands[0].lParam));
        EXPECT_EQ("", EditOf(hDlg, Case.lpDialog[0] == 'v' ? IDC_FWDPWR : IDC_TEXT_ID)->text().toStdString())
            << "the dialog keys type nothing";
    }
}

TEST_F(KeyboardTest, SpaceOnAFocusedButtonClicksIt)
{
    HWND hDlg = Open("velmora");
    SetFocus(GetDlgItem(hDlg, IDC_CALCULATE));
    Log.clear();
    Press(hDlg, Qt::Key_Space);
    std::vector<Received> Commands = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Commands.size());
    EXPECT_EQ(IDC_CALCULATE, Commands[0].wParam);
    EXPECT_EQ(MAKELPARAM(GetDlgItem(hDlg, IDC_CALCULATE), BN_CLICKED), Commands[0].lParam);
}

TEST_F(KeyboardTest, WindowManagersCloseArrivesAsScClose)
{
    struct {
        BOOL bAnswer;
        bool bDefaultFollows;
    } Cases[] = {{TRUE, false}, {FALSE, true}};
    for (const auto &Case : Cases) {
        Answer = [&](HWND, UINT uMsg, WPARAM, LPARAM) -> BOOL {
            return uMsg == WM_INITDIALOG || (uMsg == WM_SYSCOMMAND && Case.bAnswer);
        };
        HWND hDlg = Open("keys");
        Log.clear();
        WidgetOf(hDlg)->close();
        Pump(hDlg);
        ExpectCloseArrivesAsScClose(hDlg, Case.bDefaultFollows);
    }
}

TEST_F(KeyboardTest, AltF4ClosesAsTheSystemMenuDoes)
{
    Answer = [](HWND, UINT uMsg, WPARAM, LPARAM) -> BOOL { return uMsg == WM_INITDIALOG || uMsg == WM_SYSCOMMAND; };
    HWND hDlg = Open("velmora");
    Press(hDlg, Qt::Key_F4, Qt::AltModifier);
    std::vector<Received> System = Sent(WM_SYSCOMMAND);
    ASSERT_EQ(1u, System.size());
    EXPECT_EQ(SC_CLOSE, System[0].wParam & 0xFFF0);
}

TEST_F(KeyboardTest, TranslateMessageMakesCharactersWithoutTypingThemTwice)
{
    HWND hDlg = Open("keys");
    SetFocus(GetDlgItem(hDlg, IDC_TEXT_ID));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::NoModifier);
    /* A plain loop, without the dialog rules: translate, then dispatch. */
    std::vector<UINT> Seen;
    MSG Msg;
    for (int nRound = 0; nRound < 2; ++nRound) {
        while (PeekMessage(&Msg, 0, 0, 0, PM_REMOVE)) {
            Seen.push_back(Msg.message);
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    }
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR}), Seen);
    EXPECT_EQ("a", EditOf(hDlg, IDC_TEXT_ID)->text().toStdString());
}

} // namespace
