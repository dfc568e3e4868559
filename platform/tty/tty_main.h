// tty_main.h: running the program in the terminal: ncurses, the terminal backend, WinMain, and the terminal given back.
#ifndef WIN16_TTY_MAIN_H
#define WIN16_TTY_MAIN_H

namespace win16 {

/* Runs WinMain in the terminal on standard input and output and returns
   what it returns; 1 with a line on standard error when the terminal cannot
   be used. */
int RunInTerminal(const char *lpProgram);

} // namespace win16

#endif
