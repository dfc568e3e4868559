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
BOOL CALLBACK RecordingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

/* The messages of one kind that reached the procedure. */
std::vector<Received> Sent(UINT uMsg);
/* The commands with that notification code. */
std::vector<Received> Commands(WORD wCode);

/* The program's instance, for creating dialogs from the test resources. */
HINSTANCE Instance();

#endif
