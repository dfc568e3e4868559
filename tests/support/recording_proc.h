// recording_proc.h: a dialog procedure for the layer's tests that records every message and answers as told.
#ifndef RECORDING_PROC_H
#define RECORDING_PROC_H

#include "win16.h"

#include <functional>
#include <vector>

struct Received {
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

/* Every message the recording procedure has seen, and what it answers:
   TRUE to WM_INITDIALOG, FALSE otherwise, unless the test says more. */
extern std::vector<Received> Log;
extern std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> Answer;
INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

/* The messages of one kind that reached the procedure. */
std::vector<Received> Sent(UINT uMsg);
/* The commands with that notification code. */
std::vector<Received> Commands(WORD wCode);

/* Checks every backend shares, after the same input given each its own way. */
/* Typing in field nFrom, then Tab to field nTo: EN_CHANGE and EN_KILLFOCUS
   from nFrom, then EN_SETFOCUS from nTo, each naming its control. */
void ExpectTypingThenTabNotifications(HWND hDlg, int nFrom, int nTo);
/* A close asked for by the frame: one SC_CLOSE, the dialog still there; when
   the procedure leaves it to the default, WM_CLOSE and then Cancel's command. */
void ExpectCloseArrivesAsScClose(HWND hDlg, bool bDefaultFollows);

/* The program's instance, for creating dialogs from the test resources. */
HINSTANCE Instance();

#endif
