// conformance.cpp: the fixture's set-up and tear-down, and what the drivers share.
#include "conformance.h"

#include "driven_clock.h"
#include "layer.h"

void Driver::Press(const std::vector<KeyPress> &Keys)
{
    for (const KeyPress &Key : Keys)
        Press(Key.wKey, Key.Modifiers);
}

void Driver::Wait(HWND hDlg, int nMs)
{
    PassTime(nMs, [this, hDlg] { Pump(hDlg); });
}

/* Takes every queued message through IsDialogMessage for hDlg, or for the
   dialog it is for when hDlg is 0. The quit code, or -1. */
int DispatchQueued(HWND hDlg)
{
    int nQuit = -1;
    MSG Msg;
    while (PeekMessage(&Msg, 0, 0, 0, PM_REMOVE)) {
        if (Msg.message == WM_QUIT) {
            nQuit = static_cast<int>(Msg.wParam);
            continue;
        }
        const HWND hFor = hDlg ? hDlg : win16::FindDialog(Msg.hwnd) ? Msg.hwnd : GetParent(Msg.hwnd);
        if (!hFor || !IsDialogMessage(hFor, &Msg)) {
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    }
    return nQuit;
}

std::string ItemText(HWND hDlg, int nId)
{
    char szText[256];
    GetDlgItemText(hDlg, nId, szText, sizeof szText);
    return szText;
}

void Conformance::SetUp()
{
    lpBefore = win16::CurrentBackend();
    win16::SetBackend(&D().Backend());
    D().Reset();
    Log.clear();
    Answer = nullptr;
}

void Conformance::TearDown()
{
    for (HWND hDlg : Opened)
        DestroyWindow(hDlg);
    D().Reset();
    D().Pump(0);
    Answer = nullptr;
    win16::SetBackend(lpBefore);
}

HWND Conformance::Open(const char *lpName, const char *lpMenu)
{
    HWND hDlg = CreateDialog(Instance(), lpName, 0, RecordingProc);
    if (hDlg) {
        Opened.push_back(hDlg);
        if (lpMenu)
            SetMenu(hDlg, LoadMenu(Instance(), lpMenu));
        ShowWindow(hDlg, SW_SHOWNORMAL);
        D().Activate(hDlg);
        D().Pump(hDlg);
        Log.clear();
    }
    return hDlg;
}
