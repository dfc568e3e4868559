// display_probe.cpp: tries the X display with xcb and the Wayland socket, so that an unreachable display is known before Qt aborts on it.
#include "display_probe.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace win16 {

namespace {

bool IsSet(const char *lpValue) { return lpValue && *lpValue; }

bool CanOpenX(const char *lpDisplay)
{
    xcb_connection_t *lpConnection = xcb_connect(lpDisplay, nullptr);
    bool bOpen = lpConnection && !xcb_connection_has_error(lpConnection);
    if (lpConnection)
        xcb_disconnect(lpConnection);
    return bOpen;
}

/* The compositor's socket: WAYLAND_DISPLAY itself when a path, else in
   XDG_RUNTIME_DIR. */
bool CanOpenWayland(const char *lpDisplay)
{
    std::string Path = lpDisplay;
    if (Path[0] != '/') {
        const char *lpRuntime = std::getenv("XDG_RUNTIME_DIR");
        if (!IsSet(lpRuntime))
            return false;
        Path = std::string(lpRuntime) + "/" + Path;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path)
        return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    int nSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket < 0)
        return false;
    bool bOpen = connect(nSocket, reinterpret_cast<sockaddr *>(&Address), sizeof Address) == 0;
    close(nSocket);
    return bOpen;
}

} // namespace

bool CanOpenDisplay()
{
    const char *lpPlatform = std::getenv("QT_QPA_PLATFORM");
    if (IsSet(lpPlatform) && std::strncmp(lpPlatform, "xcb", 3) != 0 && std::strncmp(lpPlatform, "wayland", 7) != 0)
        return true;
    const char *lpX = std::getenv("DISPLAY");
    const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
    return (IsSet(lpX) && CanOpenX(lpX)) || (IsSet(lpWayland) && CanOpenWayland(lpWayland));
}

} // namespace win16
