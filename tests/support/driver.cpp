// driver.cpp: what every driver shares: the program's side of the loop, key sequences, time passing, and the loop on a script.
#include "driver.h"

#include "driven_clock.h"
#include "layer.h"
#include "utf8.h"

void Driver::Press(const std::vector<KeyPress> &Keys)
{
    for (const KeyPress &Key : Keys)
        Press(Key.wKey, Key.Modifiers);
}

void Driver::Paste(const std::string &Utf8)
{
    std::u16string Units;
    for (char32_t Ch : win16::DecodeUtf8(Utf8)) {
        if (Ch > 0xFFFF) {
            Units += static_cast<char16_t>(0xD800 + ((Ch - 0x10000) >> 10));
            Units += static_cast<char16_t>(0xDC00 + ((Ch - 0x10000) & 0x3FF));
        } else
            Units += static_cast<char16_t>(Ch);
    }
    PasteUnits(Units);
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
