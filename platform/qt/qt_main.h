// qt_main.h: running the program in a window: Qt, the Qt backend, WinMain.
#ifndef WIN16_QT_MAIN_H
#define WIN16_QT_MAIN_H

#include "command_line.h"

namespace win16 {

/* Starts Qt with the Qt backend, runs WinMain and returns what it returns;
   the display must be one that can be opened. Qt sees the program's path
   and no other argument; the identity names the application to the desktop. */
int RunInWindow(const char *lpProgramPath, const ProgramIdentity &Identity);

} // namespace win16

#endif
