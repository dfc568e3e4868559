/* swr_abou.h: the About box: runs the modal "swr_about" dialog with its notice and OK button. */
#ifndef SWR_ABOU_H
#define SWR_ABOU_H

#include "win16.h"

/* Runs the box with hWndParent as its owner, which is disabled meanwhile;
   returns the box's result (0), or 0 when it cannot be shown. */
short fnswr_about(HWND hWndParent);

INT_PTR CALLBACK FNSWR_ABOUTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

#endif
