/* dialogs.cpp, Windows build: every dialog the program makes passes through the layer, which fits its edit fields and describes its controls to screen readers before the program's WM_INITDIALOG. */
/*
 * CreateDialog and DialogBox (win16.h) make the dialog with the layer's own
 * procedure in front of the program's. On WM_INITDIALOG, before the program
 * sees it, that procedure fits the dialog's edit fields (edit_fields.cpp)
 * and names its controls for screen readers (accessibility.cpp); a spin
 * bar's scroll message is watched for the step it makes in its field.
 * Every message goes to the program's procedure as it came, WM_INITDIALOG's
 * parameter included.
 */
#include "accessibility.h"
#include "edit_fields.h"
#include "win16.h"

namespace {

/* The window property that holds the program's procedure for a dialog. */
const char PROGRAM_PROCEDURE[] = "Velmora.DialogProcedure";

/* The program's procedure for the dialog being made, until the dialog's
   first message keeps it in the property. A dialog made while another is
   made (from its WM_INITDIALOG) has had its own first message by then. */
DLGPROC lpfnPending;

INT_PTR CALLBACK LayerDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto lpfnProgram = reinterpret_cast<DLGPROC>(GetPropA(hDlg, PROGRAM_PROCEDURE));
    if (!lpfnProgram) {
        lpfnProgram = lpfnPending;
        SetPropA(hDlg, PROGRAM_PROCEDURE, reinterpret_cast<HANDLE>(lpfnProgram));
    }
    switch (uMsg) {
    case WM_INITDIALOG:
        FitEditFields(hDlg);
        DescribeControls(hDlg);
        break;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        /* A scroll bar control's message carries its handle. */
        const StepWatch Step(reinterpret_cast<HWND>(lParam));
        return lpfnProgram(hDlg, uMsg, wParam, lParam);
    }
    case WM_DESTROY:
        ForgetControls(hDlg);
        break;
    case WM_NCDESTROY:
        RemovePropA(hDlg, PROGRAM_PROCEDURE);
        break;
    }
    return lpfnProgram(hDlg, uMsg, wParam, lParam);
}

} // namespace

HWND Win16CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    lpfnPending = lpDialogFunc;
    return CreateDialogParamA(hInstance, lpTemplate, hWndParent, LayerDialogProc, 0);
}

INT_PTR Win16DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc)
{
    lpfnPending = lpDialogFunc;
    return DialogBoxParamA(hInstance, lpTemplate, hWndParent, LayerDialogProc, 0);
}
