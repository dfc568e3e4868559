/* window_kind.h, Windows build: what kind of control a window is, asked the same way by every part of the layer's Windows side. */
#ifndef VELMORA_WIN32_WINDOW_KIND_H
#define VELMORA_WIN32_WINDOW_KIND_H

#include <windows.h>

inline DWORD StyleOf(HWND hWnd) { return static_cast<DWORD>(GetWindowLongPtrA(hWnd, GWL_STYLE)); }

/* Whether hWnd is of the window class named, in any case. */
inline bool IsClass(HWND hWnd, const char *lpClass)
{
    char szClass[16] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return lstrcmpiA(szClass, lpClass) == 0;
}

#endif
