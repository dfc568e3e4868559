// qt_offscreen.h: Qt's offscreen platform for tests: started quietly, with the keyboard given where a window manager would give it.
#ifndef QT_OFFSCREEN_H
#define QT_OFFSCREEN_H

/* Before the QApplication: asks for the offscreen platform and silences
   its notes that it cannot raise windows or grab the keyboard, which the
   tests do not need. */
void UseQuietOffscreenPlatform();

/* The offscreen platform has no window manager: gives the keyboard where
   one would, to the modal box on top, or else to a dialog that takes input
   once the window that had it is gone or blocked. */
void GiveKeyboardAsAWindowManagerWould();

#endif
