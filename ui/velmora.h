/* velmora.h: the main module's data: the instance handle the About box uses, the procedure instance and the spin bar. */
#ifndef VELMORA_H
#define VELMORA_H

#include "win16.h"

extern HINSTANCE hInst;
/* The main dialog procedure's instance, held while the message loop runs,
   and the forward spin bar, which tells the two spin bars apart. */
extern FARPROC lpfnMainWndProc;
extern HWND hWndFwd;

INT_PTR CALLBACK MAINWNDPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

#endif
