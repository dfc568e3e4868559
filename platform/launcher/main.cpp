// main.cpp: the layer's main(): the command line answered first, then the program in a window (the window backend loaded as a module) when a display can be opened, else in the terminal, else a plain refusal.
#include "command_line.h"
#include "display_probe.h"
#include "printable.h"
#include "probe_child.h"
#include "resource_reader.h"
#include "run.h"
#include "tty_main.h"
#include "window_module.h"

#include <cstdio>
#include <cstdlib>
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

/* Why no window opens, for the one line before the terminal or the
   refusal; empty when nothing was asked for that cannot be had. */
std::string WhyNoWindow(const win16::DisplayProbe &Display, const std::string &WhyNotLoaded)
{
    if (!WhyNotLoaded.empty())
        return "the window backend cannot be loaded (" + win16::Printable(WhyNotLoaded) + ")";
    return Display.WhyNot;
}

} // namespace

int main(int argc, char **argv)
{
    const char *lpPath = argc > 0 ? argv[0] : "program";
    const win16::ProgramIdentity Identity = win16::ReadProgramIdentity(win16::ProgramResources());
    if (auto nStatus = win16::AnswerCommandLine(argc, argv, Identity, stdout, stderr))
        return *nStatus;
    const std::string Name = win16::Printable(win16::CommandName(lpPath));

    /* The window backend, and Qt with it, is loaded only when a window may
       open: a run in the terminal never loads it. */
    std::optional<win16::WindowModule> Window;
    std::string WhyNotLoaded;
    bool bTried = false;
    auto LoadWindow = [&]() -> const win16::WindowModule * {
        if (!bTried) {
            Window = win16::WindowModule::Load(WhyNotLoaded);
            bTried = true;
        }
        return Window ? &*Window : nullptr;
    };
    /* The module is loaded here, and asked in a child that is given a time
       to answer in: Qt waits for a display without a limit. */
    const win16::DisplayProbe Display = win16::ProbeDisplay([&](const std::string &Platform) {
        const win16::WindowModule *lpWindow = LoadWindow();
        if (!lpWindow)
            return win16::QtStart::Fails;
        const std::optional<int> Answer = win16::AnswerWithin(
            win16::QT_START_TIME, [&] { return lpWindow->CanStartPlatform(Platform) ? 0 : 1; });
        return !Answer ? win16::QtStart::NoAnswer : *Answer == 0 ? win16::QtStart::Starts : win16::QtStart::Fails;
    });
    if (!Display.Platform.empty())
        if (const win16::WindowModule *lpWindow = LoadWindow()) {
            /* Qt starts on the very platform the probe found usable, not on
               one it would prefer by itself (a Wayland session's stuck
               compositor when X answered). */
            setenv("QT_QPA_PLATFORM", Display.Platform.c_str(), 1);
            return lpWindow->Run(lpPath, Identity, RunWinMain);
        }

    const std::string Why = WhyNoWindow(Display, WhyNotLoaded);
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        if (!Why.empty())
            std::fprintf(stderr, "%s: %s; running in the terminal\n", Name.c_str(), Why.c_str());
        return win16::RunInTerminal(Name.c_str(), RunWinMain);
    }
    std::fprintf(stderr, "%s: %s and standard input and output are not a terminal\n", Name.c_str(),
                 Why.empty() ? "no graphical display can be opened" : Why.c_str());
    return 1;
}
