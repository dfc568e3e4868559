/* conformance_main.cpp: velmora_conformance.exe: the conformance table's rows played through Windows' own dialog manager, with the Windows API alone, each said to agree with the layer or to differ as the differences table names. */
/*
 * Usage: velmora_conformance.exe [--differences FILE] [row...]
 * Plays the rows named (all when none is) on the test resources' dialogs in
 * this process, prints for each "ok" (Windows does what the table says),
 * "differs" (Windows does otherwise, and the differences table names the
 * row) or "FAILED" (an unnamed difference, or a named one that is gone),
 * and exits with the number that failed. With --differences it then
 * writes ARCHITECTURE.md's table of the differences, from what it saw, to
 * FILE. With CONFORMANCE_TRACE set in the environment, each row's time and
 * every marker taken are told on standard error.
 */
#include "dialog_driver.h"
#include "program_under_test.h"
#include "velmora_ids.h"

#include "conformance_cases.h"
#include "windows_differences.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

/* What Windows did where it differs from the table's row, "" where it agrees. */
using Outcome = std::string;

/* A text as a report shows it: in quotes, in ASCII, long ones cut. */
std::string Quoted(const std::string &Text)
{
    std::string Shown;
    for (unsigned char Ch : Text.substr(0, 32)) {
        char szEscaped[8];
        std::snprintf(szEscaped, sizeof szEscaped, "\\x%02X", Ch);
        Shown += Ch < 0x20 || Ch >= 0x7F ? szEscaped : std::string(1, static_cast<char>(Ch));
    }
    if (Text.size() > 32)
        Shown += "... (" + std::to_string(Text.size()) + " characters)";
    return "\"" + Shown + "\"";
}

std::string PathText(const std::vector<int> &Path)
{
    if (Path.empty())
        return "closed";
    std::string Text;
    for (int n : Path)
        Text += (Text.empty() ? "" : ", ") + std::to_string(n);
    return "{" + Text + "}";
}

/* The one WM_COMMAND a dialog got, as the table writes it: its id and the
   control it names (0: none), from the 32-bit packing. */
std::string CommandSeen(HWND hDlg)
{
    std::vector<Received> Seen = Sent(WM_COMMAND);
    if (Seen.empty())
        return "no command";
    std::string Text;
    for (const Received &R : Seen) {
        const HWND hFrom = reinterpret_cast<HWND>(R.lParam);
        Text += (Text.empty() ? "" : ", ") + std::string("command ") + std::to_string(LOWORD(R.wParam)) + " from " +
                (hFrom ? std::to_string(GetDlgCtrlID(hFrom)) : std::string("no control"));
    }
    (void)hDlg;
    return Text;
}

/* WM_INITDIALOG comes before CreateDialog returns, naming the first tab
   stop; answered TRUE, that stop has the focus once the dialog is shown. */
Outcome CreateDialogHandlesInitDialogFirst(DialogDriver &D)
{
    HWND hDlg = CreateDialog(GetModuleHandleA(nullptr), "velmora", nullptr, RecordingProc);
    if (!hDlg)
        return "no dialog";
    std::vector<Received> Init = Sent(WM_INITDIALOG);
    Outcome Out;
    if (Init.size() != 1 || Init[0].hWnd != hDlg || reinterpret_cast<HWND>(Init[0].wParam) != GetDlgItem(hDlg, IDC_FWDPWR))
        Out += std::to_string(Init.size()) + " WM_INITDIALOG before CreateDialog returned; ";
    if (IsWindowVisible(hDlg))
        Out += "shown before ShowWindow; ";
    ShowWindow(hDlg, SW_SHOWNORMAL);
    SetForegroundWindow(hDlg);
    D.Pump();
    if (GetFocus() != GetDlgItem(hDlg, IDC_FWDPWR))
        Out += "the focus is on " + std::to_string(GetDlgCtrlID(GetFocus()));
    DestroyWindow(hDlg);
    return Out;
}

/* GetMessage waits for input, and what arrives meanwhile is handled. */
Outcome GetMessageWaitsForInputAndHandlesIt(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    D.WhenWaiting([&D, hDlg] {
        D.Click(GetDlgItem(hDlg, IDC_CALCULATE));
        D.WhenWaiting([] { PostQuitMessage(0); });
    });
    MSG Msg;
    while (GetMessageA(&Msg, nullptr, 0, 0)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return Commands(BN_CLICKED).size() == 1 ? "" : std::to_string(Commands(BN_CLICKED).size()) + " clicks handled";
}

Outcome TabOrder(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    std::string Visited;
    const size_t nStops = std::size(VELMORA_TAB_STOPS);
    Outcome Out;
    for (size_t i = 1; i <= nStops; ++i) {
        D.Press(VK_TAB);
        if (GetFocus() != GetDlgItem(hDlg, VELMORA_TAB_STOPS[i % nStops]))
            Out += "Tab " + std::to_string(i) + " to " + std::to_string(GetDlgCtrlID(GetFocus())) + "; ";
    }
    for (size_t i = nStops; i-- > 0;) {
        D.Press(VK_TAB, SHIFT);
        if (GetFocus() != GetDlgItem(hDlg, VELMORA_TAB_STOPS[i]))
            Out += "Shift+Tab to " + std::to_string(GetDlgCtrlID(GetFocus())) + "; ";
    }
    return Out;
}

Outcome TabSkipsDisabledAndHidden(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    EnableWindow(GetDlgItem(hDlg, IDC_REVPWR), FALSE);
    ShowWindow(GetDlgItem(hDlg, IDC_CALCULATE), SW_HIDE);
    D.Press(VK_TAB);
    Outcome Out;
    if (GetFocus() != GetDlgItem(hDlg, IDC_CLOSE))
        Out += "Tab went to " + std::to_string(GetDlgCtrlID(GetFocus())) + "; ";
    SetDlgItemTextA(hDlg, IDC_FWDPWR, "12.5");
    D.Press(VK_TAB);
    D.Type("7");
    if (ItemText(hDlg, IDC_FWDPWR) != "7")
        Out += "typed over the field's text: " + Quoted(ItemText(hDlg, IDC_FWDPWR));
    return Out;
}

Outcome TypingThenTabNotifications(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    D.Type("4");
    D.Press(VK_TAB);
    const std::pair<int, WORD> Expected[] = {{IDC_FWDPWR, EN_CHANGE}, {IDC_FWDPWR, EN_KILLFOCUS}, {IDC_REVPWR, EN_SETFOCUS}};
    std::vector<Received> Seen = Sent(WM_COMMAND);
    bool bSame = Seen.size() == std::size(Expected);
    for (size_t i = 0; bSame && i < Seen.size(); ++i)
        bSame = LOWORD(Seen[i].wParam) == Expected[i].first && HIWORD(Seen[i].wParam) == Expected[i].second &&
                reinterpret_cast<HWND>(Seen[i].lParam) == GetDlgItem(hDlg, Expected[i].first);
    if (bSame)
        return "";
    Outcome Out;
    for (const Received &R : Seen)
        Out += std::to_string(LOWORD(R.wParam)) + ":" + std::to_string(HIWORD(R.wParam)) + " ";
    return "notifications " + Out;
}

Outcome EditingKeys(DialogDriver &D, const EditingKeyCase &Case)
{
    HWND hDlg = D.Open("velmora");
    D.Type(Case.lpTyped);
    D.Press(Case.Keys);
    D.Type(Case.lpThenTyped);
    const std::string Text = ItemText(hDlg, IDC_FWDPWR);
    return Text == Case.lpText ? "" : "the field reads " + Quoted(Text);
}

Outcome DialogKeys(DialogDriver &D, const DialogKeyCase &Case)
{
    HWND hDlg = D.Open(Case.lpDialog);
    SetFocus(GetDlgItem(hDlg, Case.nFocus));
    D.Pump();
    Log.clear();
    D.Press(Case.wKey);
    std::vector<Received> Seen = Sent(WM_COMMAND);
    const HWND hSource = Case.nSourceId ? GetDlgItem(hDlg, Case.nSourceId) : nullptr;
    Outcome Out;
    if (Seen.size() != 1 || LOWORD(Seen[0].wParam) != Case.nCommand || HIWORD(Seen[0].wParam) != BN_CLICKED ||
        reinterpret_cast<HWND>(Seen[0].lParam) != hSource)
        Out = CommandSeen(hDlg);
    const int nField = std::string(Case.lpDialog) == "velmora" ? IDC_FWDPWR : IDC_TEXT_ID;
    if (!ItemText(hDlg, nField).empty())
        Out += "; typed " + Quoted(ItemText(hDlg, nField));
    return Out;
}

Outcome SpaceClicksAFocusedButton(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    SetFocus(GetDlgItem(hDlg, IDC_CALCULATE));
    D.Pump();
    Log.clear();
    D.Press(VK_SPACE);
    std::vector<Received> Seen = Sent(WM_COMMAND);
    if (Seen.size() == 1 && Seen[0].wParam == MAKEWPARAM(IDC_CALCULATE, BN_CLICKED) &&
        reinterpret_cast<HWND>(Seen[0].lParam) == GetDlgItem(hDlg, IDC_CALCULATE))
        return "";
    return CommandSeen(hDlg);
}

Outcome AltF4ArrivesAsScClose(DialogDriver &D, bool bAnswered)
{
    Answer = [bAnswered](HWND, UINT uMsg, WPARAM, LPARAM) -> BOOL {
        return uMsg == WM_INITDIALOG || (uMsg == WM_SYSCOMMAND && bAnswered);
    };
    HWND hDlg = D.Open("keys");
    D.Press(VK_F4, ALT);
    Outcome Out;
    std::vector<Received> System = Sent(WM_SYSCOMMAND);
    if (System.size() != 1 || (System[0].wParam & 0xFFF0) != SC_CLOSE)
        Out += std::to_string(System.size()) + " WM_SYSCOMMAND; ";
    if (!IsWindow(hDlg))
        Out += "the dialog was destroyed; ";
    const size_t nDefault = bAnswered ? 0 : 1;
    std::vector<Received> Seen = Sent(WM_COMMAND);
    if (Sent(WM_CLOSE).size() != nDefault || Seen.size() != nDefault ||
        (nDefault && (Seen[0].wParam != IDCANCEL || reinterpret_cast<HWND>(Seen[0].lParam) != GetDlgItem(hDlg, IDCANCEL))))
        Out += std::to_string(Sent(WM_CLOSE).size()) + " WM_CLOSE, " + CommandSeen(hDlg);
    return Out;
}

/* A plain loop, without the dialog rules, sees each key go down and up
   and the one character TranslateMessage makes. */
Outcome APlainLoopSeesKeyDownKeyUpAndOneCharacter(DialogDriver &D)
{
    HWND hDlg = D.Open("keys");
    HWND hField = GetDlgItem(hDlg, IDC_TEXT_ID);
    SetFocus(hField);
    D.Pump();
    INPUT Keys[2] = {};
    for (INPUT &Key : Keys) {
        Key.type = INPUT_KEYBOARD;
        Key.ki.wVk = 'A';
    }
    Keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, Keys, sizeof(INPUT));
    std::vector<UINT> Seen;
    const ULONGLONG Deadline = GetTickCount64() + 2000;
    MSG Msg;
    while (GetTickCount64() < Deadline && Seen.size() < 3) {
        if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(10);
            continue;
        }
        if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST && Msg.hwnd == hField)
            Seen.push_back(Msg.message);
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    Outcome Out;
    if (Seen != std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP} && Seen != std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_CHAR}) {
        Out = "messages";
        for (UINT u : Seen)
            Out += " " + std::to_string(u);
    }
    if (ItemText(hDlg, IDC_TEXT_ID) != "a")
        Out += " the field reads " + Quoted(ItemText(hDlg, IDC_TEXT_ID));
    return Out;
}

Outcome KeyMessagesTheProgramSends(DialogDriver &D)
{
    HWND hDlg = D.Open("keys");
    HWND hField = GetDlgItem(hDlg, IDC_TEXT_ID);
    SetFocus(hField);
    D.Pump();
    Log.clear();
    for (char Ch : {'1', '2', '3'})
        SendMessageA(hField, WM_CHAR, static_cast<WPARAM>(Ch), 1);
    SendMessageA(hField, WM_KEYDOWN, VK_HOME, 1);
    SendMessageA(hField, WM_KEYDOWN, VK_DELETE, 1);
    PostMessageA(hField, WM_CHAR, '9', 1);
    D.Pump();
    Outcome Out;
    if (ItemText(hDlg, IDC_TEXT_ID) != "923")
        Out += "the field reads " + Quoted(ItemText(hDlg, IDC_TEXT_ID)) + "; ";
    if (Commands(EN_CHANGE).size() != 5)
        Out += std::to_string(Commands(EN_CHANGE).size()) + " changes told";
    return Out;
}

Outcome MessageBoxKeys(DialogDriver &D, const MessageBoxCase &Case)
{
    HWND hOwner = D.Open("velmora");
    D.WhenWaiting([&] {
        D.Press(Case.Keys);
        /* A box the keys did not answer is answered by Cancel's, else No's, else OK's command. */
        D.WhenWaiting([&] {
            HWND hBox = GetActiveWindow();
            if (hBox != hOwner)
                for (int nId : {IDCANCEL, IDNO, IDOK, IDIGNORE})
                    if (GetDlgItem(hBox, nId)) {
                        PostMessageA(hBox, WM_COMMAND, nId, 0);
                        break;
                    }
        });
    });
    const int nAnswer = MessageBoxA(hOwner, "Go on?", "Question", Case.fuStyle);
    D.Pump();
    Outcome Out;
    if (nAnswer != Case.nAnswer)
        Out = "answered " + std::to_string(nAnswer);
    if (!Commands(BN_CLICKED).empty())
        Out += "; a key pressed a button of the owner";
    return Out;
}

Outcome MenuWalks(DialogDriver &D, const MenuWalk &Walk)
{
    HWND hDlg = D.Open(Walk.lpDialog, Walk.lpMenu);
    if (Walk.nClickedTitle >= 0)
        D.ClickMenuTitle(hDlg, Walk.nClickedTitle);
    D.Press(Walk.Keys);
    Outcome Out;
    if (D.OpenMenuPath() != Walk.Path)
        Out += "the menu " + PathText(D.OpenMenuPath()) + "; ";
    std::vector<Received> Seen = Sent(WM_COMMAND);
    const bool bCommandAsTable = Walk.nCommand ? Seen.size() == 1 && Seen[0].wParam == WPARAM(Walk.nCommand) &&
                                                     Seen[0].lParam == 0
                                               : Seen.empty();
    if (!bCommandAsTable)
        Out += CommandSeen(hDlg) + "; ";
    const int nField = std::string(Walk.lpDialog) == "velmora" ? IDC_FWDPWR : IDC_TEXT_ID;
    if (!ItemText(hDlg, nField).empty())
        Out += "typed " + Quoted(ItemText(hDlg, nField)) + "; ";
    if (!Commands(EN_KILLFOCUS).empty())
        Out += "the field lost the focus";
    return Out;
}

/* How many characters typing fits in the main dialog's forward field. */
size_t CharactersTypingFits(DialogDriver &D, HWND hDlg)
{
    SetDlgItemTextA(hDlg, IDC_FWDPWR, "");
    D.Type("12345678901234567890");
    return ItemText(hDlg, IDC_FWDPWR).size();
}

Outcome TypingStopsWhenAFieldIsFull(DialogDriver &D)
{
    const std::string Digits = "12345678901234567890";
    HWND hDlg = D.Open("velmora");
    const size_t nTyped = CharactersTypingFits(D, hDlg);
    Outcome Out;
    if (nTyped < 6 || nTyped >= Digits.size())
        Out += "the field without sideways scrolling took " + std::to_string(nTyped) + " of 20 digits; ";
    HWND hKeys = D.Open("keys");
    SetFocus(GetDlgItem(hKeys, IDC_TEXT_ID));
    D.Type(Digits.c_str());
    if (ItemText(hKeys, IDC_TEXT_ID) != Digits)
        Out += "the scrolling field reads " + Quoted(ItemText(hKeys, IDC_TEXT_ID));
    return Out;
}

Outcome AnOverlongTextFromTheProgram(DialogDriver &D)
{
    const std::string Long = "-1.2345678901234567e+308", Shorter = Long.substr(0, Long.size() - 1);
    HWND hDlg = D.Open("velmora");
    SetDlgItemTextA(hDlg, IDC_FWDPWR, Long.c_str());
    Outcome Out;
    if (ItemText(hDlg, IDC_FWDPWR) != Long)
        return "the program's text reads " + Quoted(ItemText(hDlg, IDC_FWDPWR));
    D.Press(VK_END);
    D.Type("9");
    if (ItemText(hDlg, IDC_FWDPWR) != Long)
        Out += "typed at its end: " + Quoted(ItemText(hDlg, IDC_FWDPWR)) + "; ";
    SetDlgItemTextA(hDlg, IDC_FWDPWR, Long.c_str());
    D.Press(VK_END);
    D.Press(VK_BACK);
    if (ItemText(hDlg, IDC_FWDPWR) != Shorter)
        Out += "Backspace left " + Quoted(ItemText(hDlg, IDC_FWDPWR)) + "; ";
    D.Type("9");
    if (ItemText(hDlg, IDC_FWDPWR) != Shorter)
        Out += "typed once shortened: " + Quoted(ItemText(hDlg, IDC_FWDPWR)) + "; ";
    D.Press(VK_HOME);
    D.Press(VK_DELETE);
    if (ItemText(hDlg, IDC_FWDPWR) != Shorter.substr(1))
        Out += "Delete at its start left " + Quoted(ItemText(hDlg, IDC_FWDPWR)) + "; ";
    SendDlgItemMessageA(hDlg, IDC_FWDPWR, EM_SETSEL, 0, -1);
    D.Type("5");
    if (ItemText(hDlg, IDC_FWDPWR) != "5")
        Out += "typed over all of it: " + Quoted(ItemText(hDlg, IDC_FWDPWR));
    return Out;
}

Outcome Paste(DialogDriver &D, const PasteCase &Case)
{
    HWND hDlg = D.Open("velmora");
    const size_t nFits = CharactersTypingFits(D, hDlg);
    SetDlgItemTextA(hDlg, IDC_FWDPWR, "");
    const auto Start = std::chrono::steady_clock::now();
    if (!D.PasteUnits(Case.Pasted))
        return "the clipboard could not be had";
    const auto Taken = std::chrono::steady_clock::now() - Start;
    Outcome Out;
    const std::string Text = ItemText(hDlg, IDC_FWDPWR), Expected = ExpectedAfterPaste(Case, nFits);
    if (Text != Expected)
        Out = "the field reads " + Quoted(Text);
    /* A hang guard, not a benchmark: a paste waits for nothing. */
    if (Taken > std::chrono::seconds(5))
        Out += "; the paste took over 5 s";
    return Out;
}

Outcome TheResultLineTakesNoTyping(DialogDriver &D)
{
    const std::string Line = "Power levels must be numbers > 0";
    HWND hDlg = D.Open("velmora");
    SetDlgItemTextA(hDlg, IDC_RESULT, Line.c_str());
    SetFocus(GetDlgItem(hDlg, IDC_RESULT));
    D.Pump();
    D.Type("x");
    D.Press(VK_BACK);
    D.Press(VK_DELETE);
    D.PasteUnits(u"7");
    return ItemText(hDlg, IDC_RESULT) == Line ? "" : "the result line reads " + Quoted(ItemText(hDlg, IDC_RESULT));
}

Outcome AClickedButtonTakesTheFocusAndSendsBnClicked(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    HWND hCalculate = GetDlgItem(hDlg, IDC_CALCULATE);
    D.Click(hCalculate);
    Outcome Out;
    std::vector<Received> Clicked = Commands(BN_CLICKED);
    if (Clicked.size() != 1 || LOWORD(Clicked[0].wParam) != IDC_CALCULATE ||
        reinterpret_cast<HWND>(Clicked[0].lParam) != hCalculate)
        Out += CommandSeen(hDlg) + "; ";
    if (GetFocus() != hCalculate)
        Out += "the focus is on " + std::to_string(GetDlgCtrlID(GetFocus()));
    return Out;
}

Outcome SpinArrowsSendLineCodes(DialogDriver &D)
{
    HWND hDlg = D.Open("velmora");
    Outcome Out;
    for (int nBar : {IDC_FWDSPIN, IDC_REVSPIN}) {
        HWND hBar = GetDlgItem(hDlg, nBar);
        Log.clear();
        D.ClickScrollArrow(hBar, true);
        D.ClickScrollArrow(hBar, false);
        std::vector<std::pair<WORD, HWND>> Seen;
        for (const Received &R : Sent(WM_VSCROLL))
            Seen.push_back({LOWORD(R.wParam), reinterpret_cast<HWND>(R.lParam)});
        const std::vector<std::pair<WORD, HWND>> Expected = {
            {SB_LINEUP, hBar}, {SB_ENDSCROLL, hBar}, {SB_LINEDOWN, hBar}, {SB_ENDSCROLL, hBar}};
        if (Seen != Expected) {
            Out += "bar " + std::to_string(nBar) + ":";
            for (const auto &[wCode, hFrom] : Seen)
                Out += " " + std::to_string(wCode) + (hFrom == hBar ? "" : " (another handle)");
            Out += "; ";
        }
    }
    return Out;
}

/* The quit message ends a modal dialog's loop (DialogBox answers 0) and is
   left for the program's loop. */
Outcome QuitMessageEndsAModalLoop(DialogDriver &D)
{
    D.WhenWaiting([] { PostQuitMessage(7); });
    const INT_PTR nAnswer = DialogBox(GetModuleHandleA(nullptr), "swr_about", nullptr, RecordingProc);
    MSG Msg;
    Outcome Out;
    if (nAnswer != 0)
        Out += "DialogBox answered " + std::to_string(nAnswer) + "; ";
    if (!PeekMessageA(&Msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) || Msg.wParam != 7)
        Out += "no quit message left with code 7";
    return Out;
}

/* Enter on the About box's focused OK, a push button that is not the
   template's default: Windows documents that a push button with the focus
   is the default one, so Enter presses it and the box closes. */
Outcome EnterOnTheAboutBoxsFocusedOk(DialogDriver &D)
{
    HWND hOwner = D.Open("velmora", "VSWR");
    bool bOkFocused = false, bClosedByEnter = false;
    Answer = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> BOOL {
        if (hDlg != hOwner && uMsg == WM_COMMAND && LOWORD(wParam) == IDC_ABOUT_OK)
            EndDialog(hDlg, 42);
        return uMsg == WM_INITDIALOG;
    };
    D.WhenWaiting([&] {
        bOkFocused = GetDlgCtrlID(GetFocus()) == IDC_ABOUT_OK;
        D.Press(VK_RETURN);
        D.WhenWaiting([&] {
            HWND hAbout = GetActiveWindow();
            bClosedByEnter = hAbout == hOwner || !IsWindow(hAbout);
            /* Space presses it on every Windows. */
            if (!bClosedByEnter)
                D.Press(VK_SPACE);
            D.WhenWaiting([&] {
                if (GetActiveWindow() != hOwner)
                    EndDialog(GetActiveWindow(), 0);
            });
        });
    });
    const INT_PTR nAnswer = DialogBox(GetModuleHandleA(nullptr), "swr_about", hOwner, RecordingProc);
    D.Pump();
    Outcome Out;
    if (!bOkFocused)
        Out += "OK did not have the focus; ";
    if (!bClosedByEnter)
        Out += "Enter left the box open";
    if (nAnswer != 42)
        Out += "; OK did not close it (" + std::to_string(nAnswer) + ")";
    return Out;
}

bool bRowTimedOut = false;

/* A row whose loop does not come back in time: its menu and its modal
   box end, and the row fails, not the run. */
void CALLBACK EndAStuckRow(HWND, UINT, UINT_PTR, DWORD)
{
    bRowTimedOut = true;
    EndMenu();
    if (HWND hActive = GetActiveWindow())
        EndDialog(hActive, -2);
}

struct Row {
    std::string Name;
    std::function<Outcome(DialogDriver &)> Play;
};

std::vector<Row> Rows()
{
    std::vector<Row> All = {
        {"keyboard: CreateDialog handles WM_INITDIALOG first, the first tab stop has the focus",
         CreateDialogHandlesInitDialogFirst},
        {"keyboard: Tab order, Shift+Tab back", TabOrder},
        {"keyboard: Tab skips disabled and hidden controls, selects a field's text", TabSkipsDisabledAndHidden},
        {"keyboard: typing then Tab: EN_CHANGE, EN_KILLFOCUS, EN_SETFOCUS", TypingThenTabNotifications},
        {"keyboard: Space clicks a focused button", SpaceClicksAFocusedButton},
        {"keyboard: Alt+F4 arrives as SC_CLOSE, the dialog answers", [](DialogDriver &D) { return AltF4ArrivesAsScClose(D, true); }},
        {"keyboard: Alt+F4 left to the default: WM_CLOSE, Cancel", [](DialogDriver &D) { return AltF4ArrivesAsScClose(D, false); }},
        {"keyboard: a plain loop sees key down, key up, one character", APlainLoopSeesKeyDownKeyUpAndOneCharacter},
        {"keyboard: key messages the program sends act on the field", KeyMessagesTheProgramSends},
        {"keyboard: Enter on the About box's focused OK", EnterOnTheAboutBoxsFocusedOk},
    };
    for (const EditingKeyCase &Case : EDITING_KEY_CASES)
        All.push_back({std::string("editing keys: ") + Case.lpName, [&Case](DialogDriver &D) { return EditingKeys(D, Case); }});
    for (const DialogKeyCase &Case : DIALOG_KEY_CASES)
        All.push_back({std::string("dialog keys: ") + Case.lpName, [&Case](DialogDriver &D) { return DialogKeys(D, Case); }});
    for (const MessageBoxCase &Case : MESSAGE_BOX_CASES)
        All.push_back({std::string("message box: ") + Case.lpName, [&Case](DialogDriver &D) { return MessageBoxKeys(D, Case); }});
    for (const MenuWalk &Walk : MENU_WALKS)
        All.push_back({std::string("menu: ") + Walk.lpName, [&Walk](DialogDriver &D) { return MenuWalks(D, Walk); }});
    All.push_back({"field: typing stops when a field without sideways scrolling is full", TypingStopsWhenAFieldIsFull});
    All.push_back({"field: the program's overlong text stays whole, shortens, never lengthens", AnOverlongTextFromTheProgram});
    All.push_back({"field: the result line takes no typing", TheResultLineTakesNoTyping});
    for (const PasteCase &Case : PASTE_CASES)
        All.push_back({std::string("paste: ") + Case.lpName, [&Case](DialogDriver &D) { return Paste(D, Case); }});
    for (const PasteCase &Case : HOSTILE_PASTE_CASES)
        All.push_back({std::string("hostile paste: ") + Case.lpName, [&Case](DialogDriver &D) { return Paste(D, Case); }});
    All.push_back({"mouse: a clicked button takes the focus and sends BN_CLICKED", AClickedButtonTakesTheFocusAndSendsBnClicked});
    All.push_back({"mouse: spin arrows send line codes, then SB_ENDSCROLL", SpinArrowsSendLineCodes});
    All.push_back({"loop: GetMessage waits for input and handles it meanwhile", GetMessageWaitsForInputAndHandlesIt});
    All.push_back({"loop: the quit message ends a modal loop and is left for the program's", QuitMessageEndsAModalLoop});
    return All;
}

const Difference *NamedDifference(const std::string &Row)
{
    for (const Difference &Named : DIFFERENCES)
        for (const char *lpRow : Named.Rows)
            if (Row == lpRow)
                return &Named;
    return nullptr;
}

/* Wine's version, for the table's heading; "Windows" when not under Wine. */
std::string WineVersion()
{
    using VersionFunction = const char *(*)();
    HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    auto lpVersion = hNtdll ? reinterpret_cast<VersionFunction>(GetProcAddress(hNtdll, "wine_get_version")) : nullptr;
    if (!lpVersion)
        return "";
    std::string Version = lpVersion();
    /* Major and minor: a bug-fix release changes no dialog. */
    const size_t nDot = Version.find('.');
    return Version.substr(0, Version.find_first_of(".-", nDot == std::string::npos ? 0 : nDot + 1));
}

/* ARCHITECTURE.md's table: each difference whose rows ran and differed,
   with what Windows did in the first of them. */
void PrintDifferences(std::FILE *lpOut, const std::map<std::string, Outcome> &Seen)
{
    std::fprintf(lpOut, "| what | Windows (as Wine %s does it) | the layer on Linux | kept on Linux, and why |\n",
                 WineVersion().c_str());
    std::fprintf(lpOut, "|---|---|---|---|\n");
    for (const Difference &Named : DIFFERENCES) {
        auto Found = Seen.find(Named.Rows[0]);
        if (Found == Seen.end() || Found->second.empty())
            continue;
        std::string Rows;
        for (const char *lpRow : Named.Rows)
            Rows += (Rows.empty() ? "" : "; ") + std::string(lpRow);
        std::fprintf(lpOut, "| %s | %s (seen in the row%s %s: %s) | %s | %s |\n", Named.lpWhat, Named.lpWindows,
                     Named.Rows.size() > 1 ? "s" : "", Rows.c_str(), Found->second.c_str(), Named.lpLayer, Named.lpKept);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const char *lpTable = nullptr;
    std::vector<std::string> Wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--differences") == 0 && i + 1 < argc)
            lpTable = argv[++i];
        else
            Wanted.push_back(argv[i]);
    }
    DialogDriver D;
    std::map<std::string, Outcome> Seen;
    int nFailed = 0, nRun = 0;
    for (const Row &R : Rows()) {
        bool bWanted = Wanted.empty();
        for (const std::string &Name : Wanted)
            bWanted = bWanted || R.Name.rfind(Name, 0) == 0;
        if (!bWanted)
            continue;
        ++nRun;
        const ULONGLONG Start = GetTickCount64();
        bRowTimedOut = false;
        const UINT_PTR nGuard = SetTimer(nullptr, 0, 2 * STEP_TIMEOUT_MS, EndAStuckRow);
        Outcome Out = R.Play(D);
        KillTimer(nullptr, nGuard);
        if (bRowTimedOut)
            Out += "; the row did not end in time";
        const ULONGLONG Played = GetTickCount64();
        D.CloseAll();
        if (getenv("CONFORMANCE_TRACE"))
            std::fprintf(stderr, "%s: %llu ms, %llu ms closing\n", R.Name.c_str(), Played - Start, GetTickCount64() - Played);
        while (Out.size() >= 2 && Out.compare(Out.size() - 2, 2, "; ") == 0)
            Out.erase(Out.size() - 2);
        while (!Out.empty() && Out.back() == ' ')
            Out.pop_back();
        Seen[R.Name] = Out;
        const Difference *lpNamed = NamedDifference(R.Name);
        const bool bPassed = Out.empty() != (lpNamed != nullptr);
        nFailed += !bPassed;
        if (bPassed)
            std::printf("%s %s%s\n", Out.empty() ? "ok     " : "differs", R.Name.c_str(),
                        Out.empty() ? "" : (" (" + std::string(lpNamed->bWineDeparts ? "Wine departs from Windows" : "the layer's by design") + "): " + Out).c_str());
        else if (Out.empty())
            std::printf("FAILED  %s: Windows now does what the table says; the difference named for it is gone\n", R.Name.c_str());
        else
            std::printf("FAILED  %s: %s\n", R.Name.c_str(), Out.c_str());
        std::fflush(stdout);
    }
    if (!nRun) {
        std::fprintf(stderr, "velmora_conformance: no such row\n");
        return 2;
    }
    std::printf("%d of %d rows as expected on Windows\n", nRun - nFailed, nRun);
    if (lpTable) {
        /* Binary, so that the table's lines end as ARCHITECTURE.md's do. */
        std::FILE *lpOut = std::fopen(lpTable, "wb");
        if (!lpOut) {
            std::fprintf(stderr, "velmora_conformance: cannot write %s\n", lpTable);
            return 2;
        }
        PrintDifferences(lpOut, Seen);
        std::fclose(lpOut);
    }
    return nFailed;
}
