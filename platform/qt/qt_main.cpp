// qt_main.cpp: the layer's main(): starts Qt with the Qt backend, calls the program's WinMain and returns its result.
#include "layer.h"
#include "qt_backend.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/* Qt cannot start without a display; say so plainly instead of aborting. */
bool HasDisplay()
{
    const char *lpPlatform = std::getenv("QT_QPA_PLATFORM");
    if (lpPlatform && *lpPlatform && std::strncmp(lpPlatform, "xcb", 3) != 0 && std::strncmp(lpPlatform, "wayland", 7) != 0)
        return true;
    const char *lpX = std::getenv("DISPLAY");
    const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
    return (lpX && *lpX) || (lpWayland && *lpWayland);
}

const char *ProgramName(const char *lpPath)
{
    const char *lpSlash = std::strrchr(lpPath, '/');
    return lpSlash ? lpSlash + 1 : lpPath;
}

} // namespace

int main(int argc, char **argv)
{
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: no graphical display to show the window on (DISPLAY is not set)\n", ProgramName(argv[0]));
        return 1;
    }
    QApplication Application(argc, argv);
    int nResult;
    {
        win16::QtBackend Backend;
        win16::SetBackend(&Backend);
        char szCommandLine[] = "";
        nResult = WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
        win16::ShutDownLayer();
        win16::SetBackend(nullptr);
    }
    return nResult;
}
