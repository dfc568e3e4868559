// main.cpp: the layer's main(): the program in a window when a display can be opened, else in the terminal, else a plain refusal.
#include "display_probe.h"
#include "qt_main.h"
#include "tty_main.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char *ProgramName(const char *lpPath)
{
    const char *lpSlash = std::strrchr(lpPath, '/');
    return lpSlash ? lpSlash + 1 : lpPath;
}

} // namespace

int main(int argc, char **argv)
{
    const char *lpName = argc > 0 ? ProgramName(argv[0]) : "program";
    if (win16::CanOpenDisplay())
        return win16::RunInWindow(argc, argv);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        return win16::RunInTerminal(lpName);
    std::fprintf(stderr, "%s: no graphical display can be opened and standard input and output are not a terminal\n", lpName);
    return 1;
}
