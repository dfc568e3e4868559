// display_probe.h: whether a graphical display can be opened, tried for real before any toolkit is started.
#ifndef WIN16_DISPLAY_PROBE_H
#define WIN16_DISPLAY_PROBE_H

namespace win16 {

/* True when Qt can show a window: a display the environment names that
   accepts a connection (X through xcb, or a Wayland socket), or a Qt
   platform of another kind chosen with QT_QPA_PLATFORM (offscreen...). */
bool CanOpenDisplay();

} // namespace win16

#endif
