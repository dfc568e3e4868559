// offscreen_window_manager.h: what a window manager does for the keyboard, done for Qt's offscreen platform, which has none.
#ifndef OFFSCREEN_WINDOW_MANAGER_H
#define OFFSCREEN_WINDOW_MANAGER_H

/* Gives the keyboard where a window manager would: to the modal box on
   top, or else to a dialog that takes input once the window that had it is
   gone or blocked. */
void GiveKeyboardAsAWindowManagerWould();

#endif
