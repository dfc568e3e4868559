// backend_module.h: the two entry points of the loadable window backend, as the launcher finds them by name: whether a toolkit platform starts, and the program run in a window.
//
// The module is built from the window backend alone; the core it works on
// is the program's own, which exports its symbols to the module, so that
// there is one handle table and one queue.
#ifndef WIN16_BACKEND_MODULE_H
#define WIN16_BACKEND_MODULE_H

#include "program_identity.h"

extern "C" {

/* Tries a platform the toolkit was asked for (an entry of QT_QPA_PLATFORM
   that is not X or Wayland) the way the toolkit itself would start it;
   non-zero when it starts. */
typedef int Win16CanStartPlatform(const char *lpPlatform);

/* Runs the program in a window on a display that can be opened, and
   returns what it returns. */
typedef int Win16RunInWindow(const char *lpProgramPath, const win16::ProgramIdentity *lpIdentity, int (*lpProgram)());
}

namespace win16 {

inline constexpr const char *CAN_START_PLATFORM_ENTRY = "win16_can_start_platform";
inline constexpr const char *RUN_IN_WINDOW_ENTRY = "win16_run_in_window";

} // namespace win16

#endif
