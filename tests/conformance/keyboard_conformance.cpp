// keyboard_conformance.cpp: the dialog keyboard on every backend: Tab order, Enter and Escape, Space, Alt+F4, keys through the loop.
#include "conformance.h"

#include "velmora_ids.h"

namespace {

using KeyboardConformance = Conformance;

/* WM_INITDIALOG comes before CreateDialog returns, naming the first tab
   stop; answered TRUE, that stop has the focus once the dialog is shown. */
TEST_P(KeyboardConformance, CreateDialogHandlesInitDialogBeforeReturningAndFocusesTheFirstTabStop)
{
    HWND hDlg = CreateDialog(Instance(), "velmora", 0, RecordingProc);
    ASSERT_NE(0, hDlg);
    Opened.push_back(hDlg);
    std::vector<Received> Init = Sent(WM_INITDIALOG);
    ASSERT_EQ(1u, Init.size());
    EXPECT_EQ(hDlg, Init[0].hWnd);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), Init[0].wParam);
    EXPECT_FALSE(IsWindowVisible(hDlg)) << "the template has no WS_VISIBLE";
    ShowWindow(hDlg, SW_SHOWNORMAL);
    D().Activate(hDlg);
    D().Pump(hDlg);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), GetFocus());
}

TEST_P(KeyboardConformance, TabVisitsTheTabStopsInTemplateOrderAndShiftTabGoesBack)
{
    HWND hDlg = Open("velmora");
    ASSERT_EQ(GetDlgItem(hDlg, VELMORA_TAB_STOPS[0]), GetFocus());
    const size_t nStops = std::size(VELMORA_TAB_STOPS);
    for (size_t i = 1; i <= nStops; ++i) {
        D().Press(VK_TAB);
        EXPECT_EQ(GetDlgItem(hDlg, VELMORA_TAB_STOPS[i % nStops]), GetFocus()) << "Tab to stop " << i % nStops;
    }
    for (size_t i = nStops; i-- > 0;) {
        D().Press(VK_TAB, SHIFT);
        EXPECT_EQ(GetDlgItem(hDlg, VELMORA_TAB_STOPS[i]), GetFocus()) << "Shift+Tab to stop " << i;
    }
}

TEST_P(KeyboardConformance, TabSkipsDisabledAndHiddenControlsAndSelectsAFieldsText)
{
    HWND hDlg = Open("velmora");
    EnableWindow(GetDlgItem(hDlg, IDC_REVPWR), FALSE);
    ShowWindow(GetDlgItem(hDlg, IDC_CALCULATE), SW_HIDE);
    D().Press(VK_TAB);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_CLOSE), GetFocus());
    SetDlgItemText(hDlg, IDC_FWDPWR, "12.5");
    D().Press(VK_TAB);
    EXPECT_EQ(GetDlgItem(hDlg, IDC_FWDPWR), GetFocus());
    D().Type("7");
    EXPECT_EQ("7", ItemText(hDlg, IDC_FWDPWR)) << "the selected text is typed over";
}

TEST_P(KeyboardConformance, EditsSendChangeAndFocusNotificationsFromTheControl)
{
    HWND hDlg = Open("velmora");
    D().Type("4");
    D().Press(VK_TAB);
    ExpectTypingThenTabNotifications(hDlg, IDC_FWDPWR, IDC_REVPWR);
}

TEST_P(KeyboardConformance, EditingKeysInAField)
{
    for (const EditingKeyCase &Case : EDITING_KEY_CASES) {
        HWND hDlg = Open("velmora");
        D().Type(Case.lpTyped);
        D().Press(Case.Keys);
        D().Type(Case.lpThenTyped);
        EXPECT_EQ(Case.lpText, ItemText(hDlg, IDC_FWDPWR)) << Case.lpName;
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

TEST_P(KeyboardConformance, EnterAndEscapeSendTheirCommandsAndTypeNothing)
{
    for (const DialogKeyCase &Case : DIALOG_KEY_CASES) {
        HWND hDlg = Open(Case.lpDialog);
        SetFocus(GetDlgItem(hDlg, Case.nFocus));
        Log.clear();
        D().Press(Case.wKey);
        std::vector<Received> Seen = Sent(WM_COMMAND);
        ASSERT_EQ(1u, Seen.size()) << Case.lpName;
        EXPECT_EQ(WPARAM(Case.nCommand), Seen[0].wParam) << Case.lpName;
        EXPECT_EQ(Case.nSourceId ? GetDlgItem(hDlg, Case.nSourceId) : 0, LOWORD(Seen[0].lParam));
        EXPECT_EQ(BN_CLICKED, HIWORD(Seen[0].lParam));
        EXPECT_EQ("", ItemText(hDlg, Case.lpDialog[0] == 'v' ? IDC_FWDPWR : IDC_TEXT_ID)) << "the dialog keys type nothing";
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

TEST_P(KeyboardConformance, SpaceOnAFocusedButtonClicksIt)
{
    HWND hDlg = Open("velmora");
    SetFocus(GetDlgItem(hDlg, IDC_CALCULATE));
    Log.clear();
    D().Press(VK_SPACE);
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(IDC_CALCULATE, Seen[0].wParam);
    EXPECT_EQ(MAKELPARAM(GetDlgItem(hDlg, IDC_CALCULATE), BN_CLICKED), Seen[0].lParam);
}

TEST_P(KeyboardConformance, AltF4AndTheFramesCloseArriveAsScCloseAndTheDialogDecides)
{
    for (bool bFromKeyboard : {true, false})
        for (BOOL bAnswer : {TRUE, FALSE}) {
            Answer = [bAnswer](HWND, UINT uMsg, WPARAM, LPARAM) -> BOOL {
                return uMsg == WM_INITDIALOG || (uMsg == WM_SYSCOMMAND && bAnswer);
            };
            HWND hDlg = Open("keys");
            if (bFromKeyboard)
                D().Press(VK_F4, ALT);
            else
                D().CloseFromFrame(hDlg);
            SCOPED_TRACE(bFromKeyboard ? "Alt+F4" : "the frame's close");
            ExpectCloseArrivesAsScClose(hDlg, !bAnswer);
            DestroyWindow(hDlg);
            Opened.clear();
            Log.clear();
        }
}

/* Keys reach the field only through the program's loop; a plain loop,
   without the dialog rules, sees each key go down and up and the one
   character TranslateMessage makes, and the field takes it once. */
TEST_P(KeyboardConformance, APlainLoopSeesKeyDownKeyUpAndOneCharacterTypedOnce)
{
    HWND hDlg = Open("keys");
    SetFocus(GetDlgItem(hDlg, IDC_TEXT_ID));
    D().Report("a");
    EXPECT_EQ("", ItemText(hDlg, IDC_TEXT_ID)) << "nothing typed before the loop runs";
    std::vector<UINT> Seen;
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetDlgItem(hDlg, IDC_TEXT_ID), Msg.hwnd) << "for the focused field";
    EXPECT_EQ('A', Msg.wParam) << "its virtual key";
    while (PeekMessage(&Msg, 0, 0, 0, PM_REMOVE)) {
        Seen.push_back(Msg.message);
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR}), Seen);
    EXPECT_EQ("a", ItemText(hDlg, IDC_TEXT_ID));
}

/* Keys the program makes itself act as typed ones do. */
TEST_P(KeyboardConformance, KeyMessagesTheProgramSendsActOnTheField)
{
    HWND hDlg = Open("keys");
    HWND hField = GetDlgItem(hDlg, IDC_TEXT_ID);
    SetFocus(hField);
    for (char Ch : {'1', '2', '3'})
        SendMessage(hField, WM_CHAR, static_cast<WPARAM>(Ch), 1);
    SendMessage(hField, WM_KEYDOWN, VK_HOME, 1);
    SendMessage(hField, WM_KEYDOWN, VK_DELETE, 1);
    PostMessage(hField, WM_CHAR, '9', 1);
    D().Pump(hDlg);
    EXPECT_EQ("923", ItemText(hDlg, IDC_TEXT_ID));
    std::vector<Received> Changes = Commands(EN_CHANGE);
    EXPECT_EQ(5u, Changes.size()) << "each change told";
}

} // namespace

CONFORMANCE_SUITE(KeyboardConformance);
