/* swr_abou.cpp: the About box module SWR_ABOU: fnswr_about runs the modal box, FNSWR_ABOUTDLGPROC answers it. */
#include "swr_abou.h"

#include "velmora.h"
#include "velmora_ids.h"

short fnswr_about(HWND hWndParent)
{
    FARPROC lpProcAbout = MakeProcInstance((FARPROC)FNSWR_ABOUTDLGPROC, hInst);
    int nResult = DialogBox(hInst, "swr_about", hWndParent, (DLGPROC)lpProcAbout);
    if (nResult == -1) {
        MessageBox(0, "Unable to display dialog", "System Error", MB_SYSTEMMODAL | MB_ICONHAND);
        FreeProcInstance(lpProcAbout);
        return 0;
    }
    FreeProcInstance(lpProcAbout);
    return (short)nResult;
}

INT_PTR CALLBACK FNSWR_ABOUTDLGPROC(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (uMsg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (GET_WM_COMMAND_ID(wParam, lParam) == IDC_ABOUT_OK) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
