// recording_proc.h: the recording dialog procedure for the layer's tests, with the checks every backend shares on what it has seen.
#ifndef RECORDING_PROC_H
#define RECORDING_PROC_H

#include "recorded_messages.h"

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
