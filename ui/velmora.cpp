/* velmora.cpp: the main module: WinMain with the message loop, and MAINWNDPROC, which routes the main dialog to the calculator. */
#include "velmora.h"

#include "calculator.h"
#include "swr_abou.h"
#include "velmora_ids.h"

#include <cstdlib>
#include <type_traits>

static_assert(ITEM_FORWARD == IDC_FWDPWR && ITEM_REVERSE == IDC_REVPWR && ITEM_RESULT == IDC_RESULT,
              "the calculator and the dialog name the same items");
/* The dialog procedures travel as procedure instances (FARPROC), cast back
   to DLGPROC where a dialog is made: they must be exactly what the dialog
   manager calls. */
static_assert(std::is_same_v<decltype(&MAINWNDPROC), DLGPROC> && std::is_same_v<decltype(&FNSWR_ABOUTDLGPROC), DLGPROC>,
              "dialog procedures have the type the dialog manager calls");

HINSTANCE hInst;
FARPROC lpfnMainWndProc;
HWND hWndFwd;

/* The main dialog, whose items the calculator reads and writes. */
static HWND hDlgMain;

static int GetMainItemText(int nID, char *lpBuf, int nMax) { return GetDlgItemText(hDlgMain, nID, lpBuf, nMax); }

static void SetMainItemText(int nID, const char *lpText) { SetDlgItemText(hDlgMain, nID, lpText); }

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    (void)hPrevInstance;
    (void)lpszCmdLine;
    MSG msg;
    HWND hDlg;

    hInst = hInstance;
    lpfnMainWndProc = MakeProcInstance((FARPROC)MAINWNDPROC, hInst);
    hDlg = CreateDialog(hInst, "velmora", 0, (DLGPROC)lpfnMainWndProc);
    if (!hDlg) {
        MessageBox(0, "Unable to display main dialog", "System Error", MB_OK);
        FreeProcInstance(lpfnMainWndProc);
        return 0;
    }
    SetMenu(hDlg, LoadMenu(hInst, "VSWR"));
    SetClassWord(hDlg, GCW_HICON, LoadIcon(hInst, "ICON_1"));
    ShowWindow(hDlg, nCmdShow);
    UpdateWindow(hDlg);

    while (GetMessage(&msg, 0, 0, 0)) {
        if (!IsDialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    FreeProcInstance(lpfnMainWndProc);
    return (int)msg.wParam;
}

/* A command's source decides its meaning: the menu's commands carry no
   control handle, and 102 from the menu is Help > About while 102 from a
   control is a notification of the forward field. */
static void OnControlCommand(int nId)
{
    switch (nId) {
    case IDC_CALCULATE:
        Calculate();
        break;
    case IDC_CLOSE:
        exit(0);
    }
}

static void OnMenuCommand(HWND hDlg, int nId)
{
    switch (nId) {
    case IDM_EXIT:
        exit(0);
    case IDM_ABOUT:
        fnswr_about(hDlg);
        break;
    }
}

INT_PTR CALLBACK MAINWNDPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_INITDIALOG:
        hWndFwd = GetDlgItem(hDlg, IDC_FWDSPIN);
        hDlgMain = hDlg;
        SetItemAccess(GetMainItemText, SetMainItemText);
        return TRUE;
    case WM_COMMAND:
        if (GET_WM_COMMAND_HWND(wParam, lParam))
            OnControlCommand(GET_WM_COMMAND_ID(wParam, lParam));
        else
            OnMenuCommand(hDlg, GET_WM_COMMAND_ID(wParam, lParam));
        return FALSE;
    case WM_VSCROLL:
        StepLevel(GET_WM_VSCROLL_HWND(wParam, lParam) == hWndFwd ? ITEM_FORWARD : ITEM_REVERSE,
                  GET_WM_VSCROLL_CODE(wParam, lParam));
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return FALSE;
    }
    return FALSE;
}
