// qt_main.h: running the program in a window: Qt, the Qt backend, WinMain.
#ifndef WIN16_QT_MAIN_H
#define WIN16_QT_MAIN_H

#include "program_identity.h"

#include <functional>

namespace win16 {

/* Starts Qt with the Qt backend, runs the program on it and returns what it
   returns; the display must be one that can be opened. Qt sees the
   program's path and no other argument; the identity names the application
   to the desktop. */
int RunInWindow(const char *lpProgramPath, const ProgramIdentity &Identity, const std::function<int()> &Program);

} // namespace win16

#endif
