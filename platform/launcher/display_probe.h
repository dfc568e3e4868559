// display_probe.h: whether a graphical display can be opened, tried for real before any toolkit is started.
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
};

/* Whether Qt can show a window: with QT_QPA_PLATFORM, one of the platforms
   it names (X or Wayland with a display that accepts a connection, any
   other one, offscreen included, when CanStartOther says Qt starts it);
   without it, a display the environment names that accepts a connection. */
DisplayProbe ProbeDisplay(const std::function<bool(const std::string &)> &CanStartOther);

} // namespace win16

#endif
