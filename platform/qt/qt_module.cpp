// qt_module.cpp: the window backend's entry points for the launcher, which loads this module only when a window can be opened.
#include "qt_main.h"
#include "backend_module.h"

#include <QGuiApplication>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

/* Read by the launcher before it calls in. */
extern "C" __attribute__((visibility("default"))) const Win16ModuleStamp win16_module_stamp = win16::MODULE_STAMP;

namespace {

/* In the probe's child: Qt started on the platform, with a screen, and a
   window of its own shown until the window system exposes it. A connection
   that breaks once Qt uses it (a compositor that answers with garbage)
   ends the child in Qt, a platform without a screen (linuxfb without a
   frame buffer) would abort at the first window, and one that never
   exposes the window keeps the child waiting until the launcher ends it.
   The window is never drawn, so nothing shows. */
[[noreturn]] void StartQtAndShowAWindow(const char *lpPlatform)
{
    int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nNull >= 0) {
        dup2(nNull, STDOUT_FILENO);
        dup2(nNull, STDERR_FILENO);
    }
    int nArguments = 3;
    char szProgram[] = "probe", szOption[] = "-platform";
    std::string Name = lpPlatform;
    char *Arguments[] = {szProgram, szOption, Name.data(), nullptr};
    QGuiApplication Probe(nArguments, Arguments);
    if (!QGuiApplication::primaryScreen())
        _exit(1);
    QWindow Window;
    Window.resize(1, 1);
    Window.show();
    while (!Window.isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    _exit(0);
}

} // namespace

/* A platform is tried in a child process: if its plugin is missing or
   fails to start, Qt aborts there, not in the program. The child ends with
   the process that asks (the launcher gives it a time to answer in). */
extern "C" __attribute__((visibility("default"))) int win16_can_start_platform(const char *lpPlatform)
{
    const pid_t nParent = getpid();
    pid_t nChild = fork();
    if (nChild < 0)
        return 0;
    if (nChild == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != nParent)
            _exit(1);
        StartQtAndShowAWindow(lpPlatform);
    }
    int nStatus = 0;
    while (waitpid(nChild, &nStatus, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

extern "C" __attribute__((visibility("default"))) int win16_run_in_window(const char *lpProgramPath,
                                                                          const win16::ProgramIdentity *lpIdentity,
                                                                          int (*lpProgram)())
{
    return win16::RunInWindow(lpProgramPath, *lpIdentity, lpProgram);
}

static_assert(std::is_same_v<decltype(&win16_can_start_platform), Win16CanStartPlatform *>);
static_assert(std::is_same_v<decltype(&win16_run_in_window), Win16RunInWindow *>);
