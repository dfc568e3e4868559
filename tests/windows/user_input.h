/* user_input.h: what a user does, made with SendInput: keys, typing, clicks on controls, scroll bar arrows and menus. */
#ifndef USER_INPUT_H
#define USER_INPUT_H

#include <windows.h>

#include <string>

/* One key going down or coming up, alone. */
void SendKey(WORD wVirtualKey, bool bDown);
/* A key pressed and released, with Alt or Shift held around it when asked. */
void PressKey(WORD wVirtualKey, bool bAlt = false, bool bShift = false);
/* Characters typed as keys, one after another. */
void TypeText(const char *lpText);
/* Text put on the clipboard and pasted with Ctrl+V; false when the
   clipboard could not be had. */
bool PasteText(const std::string &Text);
/* A left click in the middle of a window, or at a point on the screen. */
void Click(HWND hWnd);
void ClickAt(POINT At);
/* A click on the upper or the lower arrow of a vertical scroll bar. */
void ClickScrollArrow(HWND hBar, bool bUp);
/* The first item of a pop-up of hWnd's menu bar, chosen from the keyboard;
   false when the pop-up does not appear or stays open. */
bool ChooseFirstMenuItem(HWND hWnd, int nTitle);
/* Alt+Space opens the system menu, and its Close is chosen; false when the
   menu does not appear. */
bool CloseFromSystemMenu(HWND hWnd);

#endif
