// tty_main.h: running the program in the terminal: ncurses, the terminal backend, WinMain, and the terminal given back.
#ifndef WIN16_TTY_MAIN_H
#define WIN16_TTY_MAIN_H

#include <functional>

namespace win16 {

/* Runs the program in the terminal on standard input and output and returns
   what it returns; 1 with a line on standard error when the terminal cannot
   be used. */
int RunInTerminal(const char *lpProgram, const std::function<int()> &Program);

} // namespace win16

#endif
