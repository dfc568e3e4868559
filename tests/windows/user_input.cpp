/* user_input.cpp: keys and mouse clicks sent as hardware input to whatever window Windows gives them to. */
#include "user_input.h"

#include "program_under_test.h"

void SendKey(WORD wVirtualKey, bool bDown)
{
    INPUT Input{};
    Input.type = INPUT_KEYBOARD;
    Input.ki.wVk = wVirtualKey;
    Input.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &Input, sizeof Input);
}

namespace {

void SendMouse(DWORD dwFlags, POINT At)
{
    /* Absolute coordinates run from 0 to 65535 across the primary screen. */
    INPUT Input{};
    Input.type = INPUT_MOUSE;
    Input.mi.dx = MulDiv(At.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    Input.mi.dy = MulDiv(At.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    Input.mi.dwFlags = dwFlags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &Input, sizeof Input);
}

POINT MiddleOf(const RECT &Rect) { return POINT{(Rect.left + Rect.right) / 2, (Rect.top + Rect.bottom) / 2}; }

/* The pop-up menu window on show now, 0 when none is. */
HWND OpenPopupMenu()
{
    HWND hPopup = FindWindowA("#32768", nullptr);
    return hPopup && IsWindowVisible(hPopup) ? hPopup : nullptr;
}

} // namespace

void PressKey(WORD wVirtualKey, bool bAlt, bool bShift)
{
    if (bAlt)
        SendKey(VK_MENU, true);
    if (bShift)
        SendKey(VK_SHIFT, true);
    SendKey(wVirtualKey, true);
    SendKey(wVirtualKey, false);
    if (bShift)
        SendKey(VK_SHIFT, false);
    if (bAlt)
        SendKey(VK_MENU, false);
}

void TypeText(const char *lpText)
{
    for (; *lpText; ++lpText) {
        SHORT Scan = VkKeyScanA(*lpText);
        PressKey(LOBYTE(Scan), false, (HIBYTE(Scan) & 1) != 0);
    }
}

bool PasteText(const std::string &Text)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1);
    bool bPut = false;
    if (hText) {
        CopyMemory(GlobalLock(hText), Text.c_str(), Text.size() + 1);
        GlobalUnlock(hText);
        bPut = SetClipboardData(CF_TEXT, hText) != nullptr;
        if (!bPut)
            GlobalFree(hText);
    }
    CloseClipboard();
    if (bPut) {
        SendKey(VK_CONTROL, true);
        PressKey('V');
        SendKey(VK_CONTROL, false);
    }
    return bPut;
}

void ClickAt(POINT At)
{
    SendMouse(0, At);
    SendMouse(MOUSEEVENTF_LEFTDOWN, At);
    SendMouse(MOUSEEVENTF_LEFTUP, At);
}

void Click(HWND hWnd)
{
    RECT Rect;
    GetWindowRect(hWnd, &Rect);
    ClickAt(MiddleOf(Rect));
}

void ClickScrollArrow(HWND hBar, bool bUp)
{
    /* The spin bars are no taller than their two arrows: each arrow is a
       half, so a quarter of the way in from an end is on it. */
    RECT Rect;
    GetWindowRect(hBar, &Rect);
    const LONG nQuarter = (Rect.bottom - Rect.top) / 4;
    ClickAt(POINT{(Rect.left + Rect.right) / 2, bUp ? Rect.top + nQuarter : Rect.bottom - 1 - nQuarter});
}

bool ChooseFirstMenuItem(HWND hWnd, int nTitle)
{
    /* From the keyboard: Windows lets no other process read where a
       menu's titles are drawn. F10 highlights the first title, Right moves
       along, Down opens the pop-up on its first item and Enter chooses it. */
    SetForegroundWindow(hWnd);
    PressKey(VK_F10);
    for (int i = 0; i < nTitle; ++i)
        PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    if (!WaitUntil([] { return OpenPopupMenu() != nullptr; }))
        return false;
    PressKey(VK_RETURN);
    return WaitUntil([] { return OpenPopupMenu() == nullptr; });
}

bool CloseFromSystemMenu(HWND hWnd)
{
    SetForegroundWindow(hWnd);
    PressKey(VK_SPACE, true);
    if (!WaitUntil([] { return OpenPopupMenu() != nullptr; }))
        return false;
    /* "&Close": its letter chooses it. */
    PressKey('C');
    return true;
}
