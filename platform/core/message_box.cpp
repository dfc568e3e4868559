// message_box.cpp: message boxes, shown by the backend with the caption, text, icon and modality of their style.
#include "layer.h"

using namespace win16;

int WINAPI MessageBox(HWND hWndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle)
{
    Backend *lpBackend = CurrentBackend();
    if (!lpBackend || (hWndParent && !FindWindow(hWndParent)))
        return 0;
    /* Without a caption a message box says "Error", as Windows' does. */
    std::string Caption = lpszTitle ? AnsiToUtf8(lpszTitle) : std::string("Error");
    return lpBackend->ShowMessageBox(hWndParent, AnsiToUtf8(lpszText), Caption, fuStyle);
}
