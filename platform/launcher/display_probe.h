// display_probe.h: whether a graphical display can be opened, tried for real (and with a time limit) before any toolkit is started, on which Qt platform, and why not when it cannot.
#ifndef WIN16_DISPLAY_PROBE_H
#define WIN16_DISPLAY_PROBE_H

#include <functional>
#include <string>

namespace win16 {

struct DisplayProbe {
    /* The Qt platform a window can be shown on, as QT_QPA_PLATFORM names
       one ("xcb", "wayland", or an entry of the user's own list); Qt is to
       be started on this one and no other. Empty when none can. */
    std::string Platform;
    /* Why no window can be shown, ready to be quoted in a message ("the X
       display ':0.5' has no screen 5", "the Wayland display 'wayland-0' did
       not answer"); empty when a window can, or nothing was asked for. */
    std::string WhyNot;
};

/* What the window module said of a platform in the time it was given. */
enum class QtStart { Starts, Fails, NoAnswer };
using CanStartFunction = std::function<QtStart(const std::string &Platform)>;

/* Where Qt can show a window: with QT_QPA_PLATFORM, the first of the
   platforms it names that can (X or Wayland on a display that answers as
   Qt needs it to, any other one when CanStart says Qt starts it and it is
   not one that never shows a window, such as offscreen); without it, a
   display the environment names, tried in the order Qt prefers them (a
   Wayland session's compositor first). Every display is given a time to
   answer in. CanStart is asked only once a Wayland display answers, or
   for a platform that is neither X nor Wayland. */
DisplayProbe ProbeDisplay(const CanStartFunction &CanStart);

} // namespace win16

#endif
