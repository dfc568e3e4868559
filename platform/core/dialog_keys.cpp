// dialog_keys.cpp: the dialog keyboard: IsDialogMessage gives Tab, Shift+Tab, Enter and Escape their meaning, a dialog's default handling of system keys gives F10, Alt+letter and Alt+F4 theirs; other keys go to the focused control.
#include "labels.h"
#include "layer.h"

#include <algorithm>

namespace win16 {

namespace {

bool IsPushButton(HWND hWnd)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd || lpWnd->Control != ControlKind::Button)
        return false;
    DWORD Type = lpWnd->Style & 0x0F;
    return Type == BS_PUSHBUTTON || Type == BS_DEFPUSHBUTTON;
}

/* Tab moves to the next tab stop, Shift+Tab to the previous, round the
   end; an edit field reached this way has its text selected. */
void MoveFocus(HWND hDlg, HWND hFrom, bool bBackward)
{
    std::vector<HWND> Stops = TabStops(hDlg);
    if (Stops.empty())
        return;
    auto It = std::find(Stops.begin(), Stops.end(), hFrom);
    size_t nCount = Stops.size();
    size_t nNext;
    if (It == Stops.end())
        nNext = bBackward ? nCount - 1 : 0;
    else {
        size_t nAt = static_cast<size_t>(It - Stops.begin());
        nNext = bBackward ? (nAt + nCount - 1) % nCount : (nAt + 1) % nCount;
    }
    HWND hNext = Stops[nNext];
    SetFocus(hNext);
    WindowObject *lpNext = FindWindow(hNext);
    if (lpNext && lpNext->Control == ControlKind::Edit && CurrentBackend())
        CurrentBackend()->SelectAllText(hNext);
}

/* The command of a dialog key: the control with that id (if any) is named
   as the source, as if it had been clicked. */
void SendDialogCommand(HWND hDlg, WORD wId)
{
    SendToWindow(hDlg, WM_COMMAND, wId, MAKELPARAM(GetDlgItem(hDlg, wId), BN_CLICKED));
}

/* The dialog keys; false for any other key. */
bool HandleDialogKey(HWND hDlg, const MSG &Msg)
{
    KeyState Keys = CurrentKeyState();
    if (Keys.bControl || Keys.bAlt)
        return false;
    switch (Msg.wParam) {
    case VK_TAB:
        MoveFocus(hDlg, Msg.hwnd, Keys.bShift);
        return true;
    case VK_RETURN:
        if (IsPushButton(Msg.hwnd) && IsWindowEnabled(Msg.hwnd))
            Notify(Msg.hwnd, BN_CLICKED);
        else
            SendDialogCommand(hDlg, IDOK);
        return true;
    case VK_ESCAPE:
        SendDialogCommand(hDlg, IDCANCEL);
        return true;
    }
    return false;
}

bool IsDialogKeyChar(WPARAM wChar) { return wChar == '\t' || wChar == '\r' || wChar == '\n' || wChar == 0x1B; }

/* Alt with a letter opens the pop-up of the menu bar that letter chooses. */
int PopupForLetter(HWND hDlg, WORD wKey)
{
    WindowObject *lpDlg = FindDialog(hDlg);
    MenuObject *lpMenu = lpDlg ? FindMenu(lpDlg->Menu) : nullptr;
    if (!lpMenu || wKey < '0' || wKey > 'Z')
        return -2;
    for (size_t i = 0; i < lpMenu->Items.size(); ++i)
        if (ChoosingLetter(lpMenu->Items[i].Text) == wKey)
            return static_cast<int>(i);
    return -2;
}

} // namespace

/* System keys are not dialog keys: IsDialogMessage dispatches them, and the
   dialog's default handling acts on them, as Windows' default window
   procedure does. */
LRESULT DefaultSystemKey(HWND hDlg, WPARAM wParam, LPARAM lParam)
{
    const bool bAlt = (lParam & (1L << 29)) != 0;
    if (wParam == VK_F4 && bAlt)
        return SendToWindow(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    Backend *lpBackend = CurrentBackend();
    WindowObject *lpDlg = FindDialog(hDlg);
    if (!lpBackend || !lpDlg || !lpDlg->Menu)
        return 0;
    const int nPopup = wParam == VK_F10 && !bAlt ? -1 : bAlt ? PopupForLetter(hDlg, wParam) : -2;
    if (nPopup >= -1) {
        /* A menu takes the mouse from a held scroll-bar part. */
        OnScrollHoldLost();
        lpBackend->OpenMenu(hDlg, nPopup);
    }
    return 0;
}

} // namespace win16

using namespace win16;

BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !FindDialog(hDlg) || !IsWindowOrChild(lpMsg->hwnd, hDlg))
        return FALSE;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
        if (HandleDialogKey(hDlg, *lpMsg))
            return TRUE;
        break;
    case WM_CHAR:
        /* The characters of the dialog keys type nothing. */
        if (IsDialogKeyChar(lpMsg->wParam))
            return TRUE;
        break;
    }
    DispatchMessage(lpMsg);
    return TRUE;
}
