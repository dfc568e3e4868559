// display_probe.cpp: tries the X display with xcb and the Wayland socket, and asks the window module of any other platform, so that an unusable display is known before Qt starts.
#include "display_probe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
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


/* One entry of QT_QPA_PLATFORM, without its options (xcb:option=value). */
bool CanUsePlatform(const std::string &Entry, const std::function<bool(const std::string &)> &CanStartOther)
{
    const std::string Name = Entry.substr(0, Entry.find(':'));
    if (Name == "xcb") {
        const char *lpX = std::getenv("DISPLAY");
        return IsSet(lpX) && CanOpenX(lpX);
    }
    if (Name.starts_with("wayland")) {
        const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
        return IsSet(lpWayland) && CanOpenWayland(lpWayland);
    }
    return !Name.empty() && CanStartOther(Entry);
}

} // namespace

DisplayProbe ProbeDisplay(const std::function<bool(const std::string &)> &CanStartOther)
{
    DisplayProbe Result;
    const char *lpPlatform = std::getenv("QT_QPA_PLATFORM");
    if (IsSet(lpPlatform)) {
        /* Qt tries the platforms of a list such as "wayland;xcb" in turn. */
        std::string Platforms = lpPlatform;
        for (std::size_t nStart = 0; nStart <= Platforms.size();) {
            std::size_t nEnd = std::min(Platforms.find(';', nStart), Platforms.size());
            if (CanUsePlatform(Platforms.substr(nStart, nEnd - nStart), CanStartOther)) {
                Result.bCanOpen = true;
                return Result;
            }
            nStart = nEnd + 1;
        }
        Result.UnusablePlatform = Platforms;
        return Result;
    }
    const char *lpX = std::getenv("DISPLAY");
    const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
    Result.bCanOpen = (IsSet(lpX) && CanOpenX(lpX)) || (IsSet(lpWayland) && CanOpenWayland(lpWayland));
    return Result;
}

} // namespace win16
