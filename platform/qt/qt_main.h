// qt_main.h: running the program in a window: Qt, the Qt backend, WinMain.
#ifndef WIN16_QT_MAIN_H
#define WIN16_QT_MAIN_H

namespace win16 {

/* Starts Qt with the Qt backend, runs WinMain and returns what it returns;
   the display must be one that can be opened. */
int RunInWindow(int argc, char **argv);

} // namespace win16

#endif
