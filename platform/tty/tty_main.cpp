// tty_main.cpp: runs the program in the terminal: sets up ncurses and the terminal backend, calls WinMain, gives the terminal back.
#include "tty_main.h"

#include "curses_terminal.h"
#include "printable.h"
#include "run.h"
#include "tty_backend.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace win16 {

int RunInTerminal(const char *lpProgram, const std::function<int()> &Program)
{
    /* The character set only: ncurses needs it for UTF-8, and numbers are
       read and written without the user's locale anyway. */
    std::setlocale(LC_CTYPE, "");
    CursesTerminal Terminal(stdin, stdout);
    if (!Terminal.IsOpen()) {
        const char *lpType = std::getenv("TERM");
        std::fprintf(stderr, "%s: cannot use the terminal (TERM=%s)\n", lpProgram, Printable(lpType ? lpType : "").c_str());
        return 1;
    }
    Terminal.RestoreOnExit();
    int nResult;
    {
        TtyBackend Backend(Terminal);
        nResult = RunOn(Backend, Program);
    }
    Terminal.Restore();
    return nResult;
}

} // namespace win16
