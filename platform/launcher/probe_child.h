// probe_child.h: a probe of a display run in a child process with a time to answer in, and ended when it does not answer in time, so that nothing a display does can hang the launcher.
#ifndef WIN16_LAUNCHER_PROBE_CHILD_H
#define WIN16_LAUNCHER_PROBE_CHILD_H

#include <chrono>
#include <functional>
#include <optional>

namespace win16 {

/* A display answers its first request (an X server the connection, a
   Wayland compositor a round trip) within this, or is taken for one that
   does not answer: hung, stopped, or behind a stuck connection. */
constexpr std::chrono::milliseconds DISPLAY_ANSWER_TIME{1000};

/* Qt, in the window module's probe, starts on a platform and has a window
   shown within this. Longer than a display's answer: the probe loads Qt's
   platform plugin and waits for the window system to expose a window. */
constexpr std::chrono::milliseconds QT_START_TIME{3000};

/* What the probe returned (0 to 254), when it ended within Limit; 255 when
   it could not be run or ended in any other way (a signal). nullopt when
   it did not end in time: it is then killed, and with it whatever it
   started that asks to end with its parent (the window module's probe
   does). The probe runs in a child process of its own, with no threads
   but the caller's. */
std::optional<int> AnswerWithin(std::chrono::milliseconds Limit, const std::function<int()> &Probe);

} // namespace win16

#endif
