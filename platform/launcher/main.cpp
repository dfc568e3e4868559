// main.cpp: the layer's main(): the command line answered first, then the program in a window when a display can be opened, else in the terminal, else a plain refusal.
#include "command_line.h"
#include "display_probe.h"
#include "layer.h"
#include "qt_main.h"
#include "resource_reader.h"
#include "tty_main.h"

#include <cstdio>
#include <unistd.h>

namespace {

/* The program: its WinMain, with the instance and an empty command line. */
int RunWinMain()
{
    char szCommandLine[] = "";
    return WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
}

} // namespace

int main(int argc, char **argv)
{
    const char *lpPath = argc > 0 ? argv[0] : "program";
    const win16::ProgramIdentity Identity = win16::ReadProgramIdentity(win16::ProgramResources());
    if (auto nStatus = win16::AnswerCommandLine(argc, argv, Identity, stdout, stderr))
        return *nStatus;
    const char *lpName = win16::CommandName(lpPath);
    const win16::DisplayProbe Display = win16::ProbeDisplay();
    if (Display.bCanOpen)
        return win16::RunInWindow(lpPath, Identity, RunWinMain);
    const bool bTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (!Display.UnusablePlatform.empty() && bTerminal)
        std::fprintf(stderr, "%s: the Qt platform '%s' cannot be used; running in the terminal\n", lpName,
                     Display.UnusablePlatform.c_str());
    if (bTerminal)
        return win16::RunInTerminal(lpName, RunWinMain);
    std::fprintf(stderr, "%s: no graphical display can be opened and standard input and output are not a terminal\n", lpName);
    return 1;
}
