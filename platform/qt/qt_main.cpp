// qt_main.cpp: runs the program in a window: starts Qt with the Qt backend, calls WinMain and returns its result.
#include "qt_main.h"

#include "layer.h"
#include "qt_backend.h"

#include <QApplication>

namespace win16 {

int RunInWindow(int argc, char **argv)
{
    QApplication Application(argc, argv);
    int nResult;
    {
        QtBackend Backend;
        SetBackend(&Backend);
        char szCommandLine[] = "";
        nResult = WinMain(ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
        ShutDownLayer();
        SetBackend(nullptr);
    }
    return nResult;
}

} // namespace win16
