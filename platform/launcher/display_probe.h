// display_probe.h: whether a graphical display can be opened, tried for real before any toolkit is started, and why not when it cannot.
#ifndef WIN16_DISPLAY_PROBE_H
#define WIN16_DISPLAY_PROBE_H

#include <functional>
#include <string>

namespace win16 {

struct DisplayProbe {
    /* Qt can show a window. */
    bool bCanOpen = false;
    /* The QT_QPA_PLATFORM asked for, when none of its platforms can be used
       (a name Qt has no plugin for, or one that fails to start). */
    std::string UnusablePlatform;
    /* Why the displays the environment names cannot be used, ready to be
       quoted in a message ("the X display ':0.5' has no screen 5"); empty
       when it names none, or QT_QPA_PLATFORM decides. */
    std::string WhyNot;
};

/* Whether Qt can show a window: with QT_QPA_PLATFORM, one of the platforms
   it names (X or Wayland on a display that answers as Qt needs it to, any
   other one, offscreen included, when CanStart says Qt starts it);
   without it, a display the environment names, tried as Qt tries them.
   CanStart is asked only once a Wayland display answers, or for a platform
   that is neither X nor Wayland. */
DisplayProbe ProbeDisplay(const std::function<bool(const std::string &)> &CanStart);

} // namespace win16

#endif
