// driver.cpp: what every driver shares: the program's side of the loop, key sequences, time passing, and the loop on a script.
#include "driver.h"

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

void ScriptedDriver::WhenWaiting(std::function<void()> Action)
{
    Then([this, Action] {
        ++nWaiting;
        Action();
        --nWaiting;
    });
}

int ScriptedDriver::Pump(HWND hDlg)
{
    int nQuit = -1;
    for (;;) {
        if (int nQuitNow = DispatchQueued(hDlg); nQuitNow != -1)
            nQuit = nQuitNow;
        if (ScriptDone())
            return nQuit;
        win16::WaitForInputOrRepeat(Backend());
    }
}

void ScriptedDriver::RunLoopUnlessWaiting()
{
    if (!nWaiting)
        Pump(0);
}
