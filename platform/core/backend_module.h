// backend_module.h: the loadable window backend as the launcher finds it by name: its stamp, checked before anything is called, and its two entry points: whether a toolkit platform starts, and the program run in a window.
//
// The module is built from the window backend alone; the core it works on
// is the program's own, which exports its symbols to the module, so that
// there is one handle table and one queue. Both sides must therefore be
// built from the same sources: the stamp says which.
//
// Whoever includes this names the program's version in WIN16_PROGRAM_VERSION.
#ifndef WIN16_BACKEND_MODULE_H
#define WIN16_BACKEND_MODULE_H

#include "boundary_revision.h"
#include "program_identity.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" {

/* Tries a platform the toolkit was asked for (an entry of QT_QPA_PLATFORM
   that is not X or Wayland) the way the toolkit itself would start it;
   non-zero when it starts. */
typedef int Win16CanStartPlatform(const char *lpPlatform);

/* Runs the program in a window on a display that can be opened, and
   returns what it returns. */
typedef int Win16RunInWindow(const char *lpProgramPath, const win16::ProgramIdentity *lpIdentity, int (*lpProgram)());

/* The program version the module was built with and the revision of this
   boundary it was built against. Its shape never changes, so that any
   module's stamp can be read. */
struct Win16ModuleStamp {
    char szProgramVersion[32];
    std::uint32_t nBoundaryRevision;
};
}

namespace win16 {

/* The revision of everything the program and the module share (the entry
   points, ProgramIdentity, the Backend interface, the core's services the
   backend calls): a digest of the core's and the reader's headers, which
   changes with any of them. */
inline constexpr std::uint32_t BOUNDARY_REVISION = WIN16_BOUNDARY_REVISION;

/* A revision as it is quoted: eight hexadecimal digits. */
inline std::string RevisionText(std::uint32_t nRevision)
{
    char szText[9];
    std::snprintf(szText, sizeof szText, "%08x", static_cast<unsigned>(nRevision));
    return szText;
}

/* This build's stamp, which the launcher requires of the module. */
inline constexpr Win16ModuleStamp MODULE_STAMP = {WIN16_PROGRAM_VERSION, BOUNDARY_REVISION};

inline constexpr const char *MODULE_STAMP_ENTRY = "win16_module_stamp";
inline constexpr const char *CAN_START_PLATFORM_ENTRY = "win16_can_start_platform";
inline constexpr const char *RUN_IN_WINDOW_ENTRY = "win16_run_in_window";

} // namespace win16

#endif
