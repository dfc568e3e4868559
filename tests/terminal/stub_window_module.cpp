// stub_window_module.cpp: a window module that only says it was called, stamped as this build or as another one, for the start-up tests of where and what the program loads.
#include "backend_module.h"

#include <cstdio>
#include <cstdlib>

#ifndef STUB_VERSION
#define STUB_VERSION WIN16_PROGRAM_VERSION
#endif
#ifndef STUB_REVISION
#define STUB_REVISION win16::BOUNDARY_REVISION
#endif

#ifndef STUB_UNSTAMPED
extern "C" __attribute__((visibility("default"))) const Win16ModuleStamp win16_module_stamp = {STUB_VERSION,
                                                                                                 STUB_REVISION};
#endif

extern "C" __attribute__((visibility("default"))) int win16_can_start_platform(const char *) { return 1; }

/* Says which Qt platform the program told it to start Qt on. */
extern "C" __attribute__((visibility("default"))) int win16_run_in_window(const char *, const win16::ProgramIdentity *,
                                                                          int (*)())
{
    const char *lpPlatform = std::getenv("QT_QPA_PLATFORM");
    std::fprintf(stderr, "the stub window module was called on %s\n", lpPlatform ? lpPlatform : "no platform named");
    return STUB_CALLED_STATUS;
}
