/* win16.h, Windows build: the program's services are Windows' own, with the two habits of 16-bit Windows that 32-bit Windows no longer keeps and the layer's hand in its dialogs. */
/*
 * On Windows the program needs little of the layer: this header stands where
 * the layer's win16.h stands on Linux, brings <windows.h> (the ANSI forms of
 * the services) and <windowsx.h> (the message crackers GET_WM_COMMAND_ID and
 * the others, with their 32-bit meaning), and adds what a program written for
 * 16-bit Windows still calls: the class icon as a class word, and procedure
 * instances. Its dialogs pass through the layer (dialogs.cpp), which gives
 * their edit fields what the layer gives them on Linux (edit_fields.h), and
 * screen readers the names and announcements they have there
 * (accessibility.h).
 */
#ifndef VELMORA_WIN32_WIN16_H
#define VELMORA_WIN32_WIN16_H

#include <windows.h>
#include <windowsx.h>

/* The class icon. A 16-bit program sets it as the class word at index -14;
   an icon handle no longer fits a word, and 32-bit Windows keeps it as a
   pointer-sized class value at the same index. Only that word is known. */
#ifndef GCW_HICON
#define GCW_HICON (-14)
#endif

static inline HICON Win16SetClassIcon(HWND hWnd, int nIndex, HICON hIcon)
{
    if (nIndex != GCW_HICON)
        return NULL;
    return (HICON)SetClassLongPtrA(hWnd, GCLP_HICON, (LONG_PTR)hIcon);
}
#define SetClassWord(hWnd, nIndex, hIcon) Win16SetClassIcon((hWnd), (nIndex), (hIcon))

/* Procedure instances. 32-bit Windows calls a procedure as it is, in any
   instance: the instance is the procedure itself, and releasing it does
   nothing. */
#undef MakeProcInstance
#undef FreeProcInstance
#define MakeProcInstance(lpProc, hInstance) ((void)(hInstance), (lpProc))
#define FreeProcInstance(lpProc) ((void)(lpProc))

/* Dialogs, made by Windows' dialog manager with the layer's procedure in
   front of the program's, which fits their edit fields before the
   program's WM_INITDIALOG (edit_fields.h). */
HWND Win16CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc);
INT_PTR Win16DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc);
#undef CreateDialog
#undef DialogBox
#define CreateDialog Win16CreateDialog
#define DialogBox Win16DialogBox

#endif
