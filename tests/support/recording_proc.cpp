// recording_proc.cpp: the checks every backend shares on what the recording dialog procedure has seen.
#include "recording_proc.h"

#include "run.h"

#include <gtest/gtest.h>

#include <utility>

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
