// display_probe.cpp: tries the X display with xcb and the Wayland compositor with one round trip, each in a child given a time to answer in, and asks the window module for anything Qt needs beyond them, so that an unusable display is known before Qt starts.
#include "display_probe.h"

#include "printable.h"
#include "probe_child.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace win16 {

namespace {

bool IsSet(const char *lpValue) { return lpValue && *lpValue; }

/* What a display's probe answers, as its child's exit status. */
enum DisplayAnswer : int { USABLE = 0, CANNOT_OPEN = 1, NO_SCREEN = 2, NO_COMPOSITOR = 3 };

/* In the probe's child: whether the X server accepts the connection and
   has the screen the name asks for (":0.1"); without it, Qt aborts. */
int TryX(const char *lpDisplay)
{
    int nScreen = 0;
    xcb_connection_t *lpConnection = xcb_connect(lpDisplay, &nScreen);
    const int nError = lpConnection ? xcb_connection_has_error(lpConnection) : XCB_CONN_ERROR;
    if (nError == XCB_CONN_CLOSED_INVALID_SCREEN ||
        (nError == 0 && nScreen >= xcb_setup_roots_length(xcb_get_setup(lpConnection))))
        return NO_SCREEN;
    return nError == 0 ? USABLE : CANNOT_OPEN;
}

/* The screen a display name asks for (":0.1" asks for 1). */
int ScreenNamed(const char *lpDisplay)
{
    char *lpHost = nullptr;
    int nDisplay = 0, nScreen = 0;
    if (xcb_parse_display(lpDisplay, &lpHost, &nDisplay, &nScreen))
        std::free(lpHost);
    return nScreen;
}

/* Empty when the X display can be used, else why not. The connection is
   tried in a child: xcb waits for the server's answer without a limit. */
std::string WhyNotX(const char *lpDisplay)
{
    const std::string Display = "the X display '" + Printable(lpDisplay) + "'";
    const std::optional<int> Answer = AnswerWithin(DISPLAY_ANSWER_TIME, [lpDisplay] { return TryX(lpDisplay); });
    if (!Answer)
        return Display + " did not answer";
    if (*Answer == USABLE)
        return "";
    if (*Answer == NO_SCREEN)
        return Display + " has no screen " + std::to_string(ScreenNamed(lpDisplay));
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
    std::string Received;
    for (;;) {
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

/* In the probe's child: whether a compositor answers on the socket. */
int TryWayland(const char *lpDisplay)
{
    const int nSocket = ConnectWayland(lpDisplay);
    if (nSocket < 0)
        return CANNOT_OPEN;
    return AnswersAsCompositor(nSocket) ? USABLE : NO_COMPOSITOR;
}

/* Qt's Wayland platform needs a compositor that answers, and its own
   plugin, which only Qt can tell (CanStart). Empty when the display can be
   used, else why not. Connecting and the round trip are tried in a child:
   a compositor whose queue is full does not even take the connection. */
std::string WhyNotWayland(const char *lpDisplay, const std::string &Platform, const CanStartFunction &CanStart)
{
    const std::string Display = "the Wayland display '" + Printable(lpDisplay) + "'";
    const std::optional<int> Answer = AnswerWithin(DISPLAY_ANSWER_TIME, [lpDisplay] { return TryWayland(lpDisplay); });
    if (!Answer)
        return Display + " did not answer";
    if (*Answer == CANNOT_OPEN)
        return Display + " cannot be opened";
    if (*Answer != USABLE)
        return Display + " is no Wayland compositor";
    switch (CanStart(Platform)) {
    case QtStart::Starts:
        return "";
    case QtStart::NoAnswer:
        return Display + " did not answer";
    default:
        return "Qt cannot start on " + Display;
    }
}

/* Qt starts on these, but shows nothing anyone can see or use: the
   program would run, invisible, until killed. */
constexpr std::array<std::string_view, 3> PLATFORMS_WITHOUT_A_WINDOW = {"offscreen", "minimal", "vkkhrdisplay"};

/* Empty when one entry of QT_QPA_PLATFORM (with its options, as in
   "xcb:option=value") can show a window, else why not. */
std::string WhyNotPlatform(const std::string &Entry, const CanStartFunction &CanStart)
{
    const std::string Name = Entry.substr(0, Entry.find(':'));
    const std::string Platform = "the Qt platform '" + Printable(Entry) + "'";
    if (Name == "xcb") {
        const char *lpX = std::getenv("DISPLAY");
        return IsSet(lpX) ? WhyNotX(lpX) : Platform + " cannot be used without DISPLAY";
    }
    if (Name.starts_with("wayland")) {
        const char *lpWayland = std::getenv("WAYLAND_DISPLAY");
        return IsSet(lpWayland) ? WhyNotWayland(lpWayland, Entry, CanStart)
                                : Platform + " cannot be used without WAYLAND_DISPLAY";
    }
    if (std::find(PLATFORMS_WITHOUT_A_WINDOW.begin(), PLATFORMS_WITHOUT_A_WINDOW.end(), Name) !=
        PLATFORMS_WITHOUT_A_WINDOW.end())
        return Platform + " shows no window";
    switch (Name.empty() ? QtStart::Fails : CanStart(Entry)) {
    case QtStart::Starts:
        return "";
    case QtStart::NoAnswer:
        return Platform + " did not start in time";
    default:
        return Platform + " cannot be used";
    }
}

/* The reasons of every display tried, in the order tried. */
std::string Joined(const std::vector<std::string> &Reasons)
{
    std::string Text;
    for (const std::string &Reason : Reasons)
        if (!Reason.empty())
            Text += (Text.empty() ? "" : " and ") + Reason;
    return Text;
}

/* Qt tries the platforms of a list such as "wayland;xcb" in turn. */
DisplayProbe ProbePlatforms(const std::string &Platforms, const CanStartFunction &CanStart)
{
    DisplayProbe Result;
    std::vector<std::string> Reasons;
    for (std::size_t nStart = 0; nStart <= Platforms.size();) {
        const std::size_t nEnd = std::min(Platforms.find(';', nStart), Platforms.size());
        const std::string Entry = Platforms.substr(nStart, nEnd - nStart);
        Reasons.push_back(WhyNotPlatform(Entry, CanStart));
        if (Reasons.back().empty()) {
            Result.Platform = Entry;
            return Result;
        }
        nStart = nEnd + 1;
    }
    Result.WhyNot = Joined(Reasons);
    return Result;
}

/* Without QT_QPA_PLATFORM, Qt tries the displays the environment names,
   Wayland first in a Wayland session and X first otherwise: one of them is
   enough, and it is the one Qt is then told to use. */
DisplayProbe ProbeNamedDisplays(const CanStartFunction &CanStart)
{
    struct Candidate {
        bool bX;
        const char *lpDisplay;
    };
    const Candidate X{true, std::getenv("DISPLAY")}, Wayland{false, std::getenv("WAYLAND_DISPLAY")};
    const char *lpSession = std::getenv("XDG_SESSION_TYPE");
    const bool bWaylandSession = lpSession && std::string_view(lpSession) == "wayland";
    DisplayProbe Result;
    std::vector<std::string> Reasons;
    for (const Candidate &Tried : bWaylandSession ? std::array{Wayland, X} : std::array{X, Wayland}) {
        if (!IsSet(Tried.lpDisplay))
            continue;
        Reasons.push_back(Tried.bX ? WhyNotX(Tried.lpDisplay) : WhyNotWayland(Tried.lpDisplay, "wayland", CanStart));
        if (Reasons.back().empty()) {
            Result.Platform = Tried.bX ? "xcb" : "wayland";
            return Result;
        }
    }
    Result.WhyNot = Joined(Reasons);
    return Result;
}

} // namespace

DisplayProbe ProbeDisplay(const CanStartFunction &CanStart)
{
    const char *lpPlatforms = std::getenv("QT_QPA_PLATFORM");
    return IsSet(lpPlatforms) ? ProbePlatforms(lpPlatforms, CanStart) : ProbeNamedDisplays(CanStart);
}

} // namespace win16
