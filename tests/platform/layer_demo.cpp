// layer_demo.cpp: a small program on the layer: the "velmora" dialog with its menu and icon, telling what it receives.
//
// It shows the window the program will show and reports each command and
// scroll message in the result line, for looking at the layer by hand.
#include "win16.h"

#include "velmora_ids.h"

#include <cstdio>

static BOOL CALLBACK DemoProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    char szLine[80];
    switch (uMsg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if ((wParam == IDC_CLOSE && LOWORD(lParam)) || (wParam == IDM_EXIT && !LOWORD(lParam))) {
            PostQuitMessage(0);
            return TRUE;
        }
        std::snprintf(szLine, sizeof szLine, "command %u from %s, code %u", wParam, LOWORD(lParam) ? "a control" : "the menu",
                      HIWORD(lParam));
        SetDlgItemText(hDlg, IDC_RESULT, szLine);
        return FALSE;
    case WM_VSCROLL:
        std::snprintf(szLine, sizeof szLine, "scroll code %u from bar %u", wParam, GetDlgCtrlID(HIWORD(lParam)));
        SetDlgItemText(hDlg, IDC_RESULT, szLine);
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    FARPROC lpfnProc = MakeProcInstance(reinterpret_cast<FARPROC>(DemoProc), hInstance);
    HWND hDlg = CreateDialog(hInstance, "velmora", 0, reinterpret_cast<DLGPROC>(lpfnProc));
    if (!hDlg) {
        MessageBox(0, "Unable to display main dialog", "System Error", MB_OK);
        FreeProcInstance(lpfnProc);
        return 0;
    }
    SetMenu(hDlg, LoadMenu(hInstance, "VSWR"));
    SetClassWord(hDlg, GCW_HICON, LoadIcon(hInstance, "ICON_1"));
    ShowWindow(hDlg, nCmdShow);
    UpdateWindow(hDlg);
    MSG Msg;
    while (GetMessage(&Msg, 0, 0, 0)) {
        if (!IsDialogMessage(hDlg, &Msg)) {
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    }
    FreeProcInstance(lpfnProc);
    return Msg.wParam;
}
