// recorded_messages.h: a dialog procedure that records every message and answers as told, for the layer's tests and for the same rows played on Windows.
#ifndef RECORDED_MESSAGES_H
#define RECORDED_MESSAGES_H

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
   TRUE to WM_INITDIALOG, FALSE otherwise, unless Answer says more. */
extern std::vector<Received> Log;
extern std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> Answer;
INT_PTR CALLBACK RecordingProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

/* The messages of one kind that reached the procedure. */
std::vector<Received> Sent(UINT uMsg);
/* The commands with that notification code, read where the platform keeps
   it (GET_WM_COMMAND_CMD). */
std::vector<Received> Commands(WORD wCode);

#endif
