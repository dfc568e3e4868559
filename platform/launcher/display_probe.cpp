// display_probe.cpp: tries the X display with xcb and the Wayland compositor with one round trip, and asks the window module for anything Qt needs beyond them, so that an unusable display is known before Qt starts.
#include "display_probe.h"

#include "printable.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace win16 {

namespace {

using CanStartFunction = std::function<bool(const std::string &)>;

bool IsSet(const char *lpValue) { return lpValue && *lpValue; }

/* Qt's X platform needs a server that accepts the connection and has the
   screen the name asks for (":0.1"); without it, Qt aborts. Empty when the
   display can be used, else why not. */
std::string WhyNotX(const char *lpDisplay)
{
    int nScreen = 0;
    xcb_connection_t *lpConnection = xcb_connect(lpDisplay, &nScreen);
    int nError = lpConnection ? xcb_connection_has_error(lpConnection) : XCB_CONN_ERROR;
    if (nError == 0 && nScreen >= xcb_setup_roots_length(xcb_get_setup(lpConnection)))
        nError = XCB_CONN_CLOSED_INVALID_SCREEN;
    if (lpConnection)
        xcb_disconnect(lpConnection);
    const std::string Display = "the X display '" + Printable(lpDisplay) + "'";
    if (nError == 0)
        return "";
    if (nError == XCB_CONN_CLOSED_INVALID_SCREEN)
        return Display + " has no screen " + std::to_string(nScreen);
    return Display + " cannot be opened";
}

/* The compositor's socket: WAYLAND_DISPLAY itself when a path, else in
   XDG_RUNTIME_DIR. A connected socket, or -1. */
int ConnectWayland(const char *lpDisplay)
{
    std::string Path = lpDisplay;
    if (Path[0] != '/') {
        const char *lpRuntime = std::getenv("XDG_RUNTIME_DIR");
        if (!IsSet(lpRuntime))
            return -1;
        Path = std::string(lpRuntime) + "/" + Path;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path)
        return -1;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    int nSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket >= 0 && connect(nSocket, reinterpret_cast<sockaddr *>(&Address), sizeof Address) != 0) {
        close(nSocket);
        nSocket = -1;
    }
    return nSocket;
}

/* A compositor answers within this; a socket that stays silent longer is
   taken for something else. */
constexpr std::chrono::milliseconds WAYLAND_ANSWER_TIME{1000};

/* Wayland's wire format: an object id, then the message's size in bytes
   (upper half) and its opcode (lower half), in the host's byte order. */
constexpr std::uint32_t DISPLAY_OBJECT = 1, CALLBACK_OBJECT = 2;
constexpr std::uint32_t DISPLAY_SYNC = 0, DISPLAY_ERROR = 0, CALLBACK_DONE = 0;
constexpr std::uint32_t MESSAGE_HEADER = 8, MESSAGE_LIMIT = 4096;

/* Whether the messages received so far end the round trip: true once the
   callback is done, false at an error or at anything no compositor sends;
   nullopt while more is to come. Whole messages are taken off Received. */
std::optional<bool> RoundTripEnded(std::string &Received)
{
    while (Received.size() >= MESSAGE_HEADER) {
        std::uint32_t Header[2];
        std::memcpy(Header, Received.data(), sizeof Header);
        const std::uint32_t nSize = Header[1] >> 16, nOpcode = Header[1] & 0xFFFF;
        if (nSize < MESSAGE_HEADER || nSize % 4 != 0 || nSize > MESSAGE_LIMIT)
            return false;
        if (Received.size() < nSize)
            return std::nullopt;
        if (Header[0] == CALLBACK_OBJECT && nOpcode == CALLBACK_DONE)
            return true;
        /* Only the display itself may speak before the callback: an error
           ends the trip, the release of an id does not. */
        if (Header[0] != DISPLAY_OBJECT || nOpcode == DISPLAY_ERROR)
            return false;
        Received.erase(0, nSize);
    }
    return std::nullopt;
}

/* What every Wayland client does first: asks the compositor for a round
   trip (wl_display.sync) and waits until its callback is done. */
bool AnswersAsCompositor(int nSocket)
{
    const std::uint32_t Sync[] = {DISPLAY_OBJECT, 12u << 16 | DISPLAY_SYNC, CALLBACK_OBJECT};
    if (send(nSocket, Sync, sizeof Sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof Sync))
        return false;
    const auto Deadline = std::chrono::steady_clock::now() + WAYLAND_ANSWER_TIME;
    std::string Received;
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
        pollfd Readable{nSocket, POLLIN, 0};
        const int nReady = Left.count() > 0 ? poll(&Readable, 1, static_cast<int>(Left.count())) : 0;
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return false;
        char Buffer[MESSAGE_LIMIT];
        const ssize_t nRead = recv(nSocket, Buffer, sizeof Buffer, 0);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            return false;
        Received.append(Buffer, static_cast<size_t>(nRead));
        if (auto bEnded = RoundTripEnded(Received))
            return *bEnded;
    }
}

/* Qt's Wayland platform needs a compositor that answers, and its own
   plugin, which only Qt can tell (CanStart). Empty when the display can be
   used, else why not. */
std::string WhyNotWayland(const char *lpDisplay, const std::string &Platform, const CanStartFunction &CanStart)
{
    const std::string Display = "the Wayland display '" + Printable(lpDisplay) + "'";
    const int nSocket = ConnectWayland(lpDisplay);
    if (nSocket < 0)
        return Display + " cannot be opened";
    const bool bAnswers = AnswersAsCompositor(nSocket);
    close(nSocket);
    if (!bAnswers)
        return Display + " is no Wayland compositor";
    if (!CanStart(Platform))
        return "Qt cannot start on " + Display;
    return "";
}

/* One entry of QT_QPA_PLATFORM, without its options (xcb:option=value). */
bool CanUsePlatform(const std::string &Entry, const CanStartFunction &CanStart)
{
    const std::string Name = Entry.substr(0, Entry.find(':'));
    if (Name == "xcb") {
        const char *lpX = std::getenv("DISPLAY");
        return IsSet(lpX) && WhyNotX(lpX).empty();
    }
    if (Name.starts_with("wayland")) {
        const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
        return IsSet(lpWayland) && WhyNotWayland(lpWayland, Entry, CanStart).empty();
    }
    return !Name.empty() && CanStart(Entry);
}

DisplayProbe ProbePlatforms(const std::string &Platforms, const CanStartFunction &CanStart)
{
    DisplayProbe Result;
    /* Qt tries the platforms of a list such as "wayland;xcb" in turn. */
    for (std::size_t nStart = 0; nStart <= Platforms.size();) {
        std::size_t nEnd = std::min(Platforms.find(';', nStart), Platforms.size());
        if (CanUsePlatform(Platforms.substr(nStart, nEnd - nStart), CanStart)) {
            Result.bCanOpen = true;
            return Result;
        }
        nStart = nEnd + 1;
    }
    Result.UnusablePlatform = Platforms;
    return Result;
}

/* Without QT_QPA_PLATFORM, Qt tries Wayland when WAYLAND_DISPLAY is set,
   then X: one of them is enough. X is asked first, as the cheaper. */
DisplayProbe ProbeNamedDisplays(const CanStartFunction &CanStart)
{
    DisplayProbe Result;
    const char *lpX = std::getenv("DISPLAY");
    const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string WhyNotOnX = IsSet(lpX) ? WhyNotX(lpX) : "";
    if (IsSet(lpX) && WhyNotOnX.empty()) {
        Result.bCanOpen = true;
        return Result;
    }
    const std::string WhyNotOnWayland = IsSet(lpWayland) ? WhyNotWayland(lpWayland, "wayland", CanStart) : "";
    if (IsSet(lpWayland) && WhyNotOnWayland.empty()) {
        Result.bCanOpen = true;
        return Result;
    }
    Result.WhyNot = WhyNotOnX.empty() || WhyNotOnWayland.empty() ? WhyNotOnX + WhyNotOnWayland
                                                                  : WhyNotOnX + " and " + WhyNotOnWayland;
    return Result;
}

} // namespace

DisplayProbe ProbeDisplay(const CanStartFunction &CanStart)
{
    const char *lpPlatform = std::getenv("QT_QPA_PLATFORM");
    return IsSet(lpPlatform) ? ProbePlatforms(lpPlatform, CanStart) : ProbeNamedDisplays(CanStart);
}

} // namespace win16
