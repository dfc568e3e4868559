// main.cpp: the layer's main(): the command line answered first, then the program in a window (the window backend loaded as a module) when a display can be opened, else in the terminal, else a plain refusal.
#include "command_line.h"
#include "display_probe.h"
#include "resource_reader.h"
#include "run.h"
#include "tty_main.h"
#include "window_module.h"

#include <cstdio>
#include <optional>
#include <string>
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

    /* The window backend, and Qt with it, is loaded only when a window may
       open: a run in the terminal never loads it. */
    std::optional<win16::WindowModule> Window;
    std::string WhyNoWindow;
    bool bTried = false;
    auto LoadWindow = [&]() -> const win16::WindowModule * {
        if (!bTried) {
            Window = win16::WindowModule::Load(WhyNoWindow);
            bTried = true;
        }
        return Window ? &*Window : nullptr;
    };
    const win16::DisplayProbe Display = win16::ProbeDisplay([&](const std::string &Platform) {
        const win16::WindowModule *lpWindow = LoadWindow();
        return lpWindow && lpWindow->CanStartPlatform(Platform);
    });
    if (Display.bCanOpen)
        if (const win16::WindowModule *lpWindow = LoadWindow())
            return lpWindow->Run(lpPath, Identity, RunWinMain);

    const bool bTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    const char *lpThen = bTerminal ? "; running in the terminal" : " and standard input and output are not a terminal";
    /* One line says why there is no window, when it is not plain. */
    if (!WhyNoWindow.empty() && (Display.bCanOpen || !Display.UnusablePlatform.empty()))
        std::fprintf(stderr, "%s: the window backend cannot be loaded (%s)%s\n", lpName, WhyNoWindow.c_str(), lpThen);
    else if (!Display.UnusablePlatform.empty() && bTerminal)
        std::fprintf(stderr, "%s: the Qt platform '%s' cannot be used; running in the terminal\n", lpName,
                     Display.UnusablePlatform.c_str());
    else if (!bTerminal)
        std::fprintf(stderr, "%s: no graphical display can be opened and standard input and output are not a terminal\n", lpName);
    return bTerminal ? win16::RunInTerminal(lpName, RunWinMain) : 1;
}
