// run.h: what a backend's run of a program needs of the layer: RunOn, the program's instance, the backend in use and the layer's clock.
//
// A backend's own code needs only win16.h, backend.h and this; the layer's
// state behind the handles stays the core's (private/layer.h).
#ifndef WIN16_RUN_H
#define WIN16_RUN_H

#include "win16.h"

#include <cstdint>
#include <functional>

namespace win16 {

class Backend;

/* The one lifetime of the layer on a backend: installs it, runs Program (a
   program's WinMain, or a test run), then frees every window, menu and
   icon without sending messages, empties the queue and forgets the loaded
   icons, and puts back the backend that was there before. Returns what
   Program returns. */
int RunOn(Backend &OnBackend, const std::function<int()> &Program);

/* The program's one instance, as its WinMain receives it; other instance
   handles are refused. */
HINSTANCE ProgramInstance();

/* The backend in use; set once at start-up (the layer owns nothing of it). */
void SetBackend(Backend *lpBackend);
Backend *CurrentBackend();

/* The layer's clock in milliseconds: steady time, or the one a test sets
   and drives (an empty function puts steady time back). */
std::int64_t ClockMs();
void SetClockForTests(std::function<std::int64_t()> Clock);

} // namespace win16

#endif
