// qt_main.cpp: runs the program in a window: starts Qt with the Qt backend, calls WinMain and returns its result.
#include "qt_main.h"

#include "qt_accessibility.h"
#include "qt_backend.h"
#include "run.h"

#include <QApplication>

namespace win16 {

namespace {

/* The desktop matches a window to its launcher by the application id: the
   X11 window class is the application name, the Wayland app id the desktop
   file name. Assistive tools call the application by the program's name. */
void NameTheApplication(const ProgramIdentity &Identity)
{
    if (!Identity.ApplicationId.empty()) {
        QCoreApplication::setApplicationName(QString::fromStdString(Identity.ApplicationId));
        QGuiApplication::setDesktopFileName(QString::fromStdString(Identity.ApplicationId));
    }
    SetAccessibleApplicationName(QString::fromStdString(Identity.Name));
    if (!Identity.Version.empty())
        QCoreApplication::setApplicationVersion(QString::fromStdString(Identity.Version));
}

} // namespace

int RunInWindow(const char *lpProgramPath, const ProgramIdentity &Identity, const std::function<int()> &Program)
{
    /* Qt's own options (-platform, -style...) are never taken from the user:
       a wrong one would abort the program inside Qt. */
    int nArguments = 1;
    char *Arguments[] = {const_cast<char *>(lpProgramPath), nullptr};
    QApplication Application(nArguments, Arguments);
    NameTheApplication(Identity);
    QtBackend Backend;
    return RunOn(Backend, Program);
}

} // namespace win16
