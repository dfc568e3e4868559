// recording_proc.cpp: the recording dialog procedure and the views of what it has seen.
#include "recording_proc.h"

#include "run.h"

#include <gtest/gtest.h>

#include <utility>

std::vector<Received> Log;
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> Answer;

INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    Log.push_back({hDlg, uMsg, wParam, lParam});
    if (Answer)
        return Answer(hDlg, uMsg, wParam, lParam);
    return uMsg == WM_INITDIALOG;
}

std::vector<Received> Sent(UINT uMsg)
{
    std::vector<Received> Result;
    for (const Received &R : Log)
        if (R.uMsg == uMsg)
            Result.push_back(R);
    return Result;
}

std::vector<Received> Commands(WORD wCode)
{
    std::vector<Received> Result;
    for (const Received &R : Sent(WM_COMMAND))
        if (HIWORD(R.lParam) == wCode)
            Result.push_back(R);
    return Result;
}

void ExpectTypingThenTabNotifications(HWND hDlg, int nFrom, int nTo)
{
    HWND hFrom = GetDlgItem(hDlg, nFrom), hTo = GetDlgItem(hDlg, nTo);
    std::vector<std::pair<WPARAM, LPARAM>> Seen;
    for (const Received &R : Sent(WM_COMMAND))
        Seen.push_back({R.wParam, R.lParam});
    std::vector<std::pair<WPARAM, LPARAM>> Expected = {
        {WPARAM(nFrom), MAKELPARAM(hFrom, EN_CHANGE)},
        {WPARAM(nFrom), MAKELPARAM(hFrom, EN_KILLFOCUS)},
        {WPARAM(nTo), MAKELPARAM(hTo, EN_SETFOCUS)},
    };
    EXPECT_EQ(Expected, Seen);
}

void ExpectCloseArrivesAsScClose(HWND hDlg, bool bDefaultFollows)
{
    std::vector<Received> System = Sent(WM_SYSCOMMAND);
    ASSERT_EQ(1u, System.size());
    EXPECT_EQ(SC_CLOSE, System[0].wParam & 0xFFF0);
    EXPECT_TRUE(IsWindow(hDlg)) << "the dialog decides; nothing is destroyed by the layer";
    /* The dialog's default: WM_CLOSE, then the command of Cancel. */
    EXPECT_EQ(bDefaultFollows ? 1u : 0u, Sent(WM_CLOSE).size());
    std::vector<Received> Commands = Sent(WM_COMMAND);
    ASSERT_EQ(bDefaultFollows ? 1u : 0u, Commands.size());
    if (bDefaultFollows) {
        EXPECT_EQ(IDCANCEL, Commands[0].wParam);
        EXPECT_EQ(GetDlgItem(hDlg, IDCANCEL), LOWORD(Commands[0].lParam));
    }
}

HINSTANCE Instance() { return win16::ProgramInstance(); }
