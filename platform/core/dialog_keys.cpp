// dialog_keys.cpp: IsDialogMessage: Tab, Shift+Tab, Enter and Escape get their dialog meaning; other keys go to the focused control.
#include "layer.h"

#include <algorithm>

namespace win16 {

namespace {

bool BelongsTo(HWND hWnd, HWND hDlg)
{
    if (hWnd == hDlg)
        return true;
    WindowObject *lpWnd = FindWindow(hWnd);
    return lpWnd && lpWnd->Parent == hDlg;
}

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

} // namespace

} // namespace win16

using namespace win16;

BOOL WINAPI IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !FindDialog(hDlg) || !BelongsTo(lpMsg->hwnd, hDlg))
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
