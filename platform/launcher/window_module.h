// window_module.h: finding and loading the window backend's module beside the program, and calling it.
#ifndef WIN16_LAUNCHER_WINDOW_MODULE_H
#define WIN16_LAUNCHER_WINDOW_MODULE_H

#include "program_identity.h"

#include <optional>
#include <string>

namespace win16 {

class WindowModule {
public:
    /* The module from the first of the program's module folders (relative
       to the program's own folder) that holds it; nullopt, with the
       reason in Why, when none does or it, or a library it needs (Qt),
       cannot be loaded. */
    static std::optional<WindowModule> Load(std::string &Why);

    bool CanStartPlatform(const std::string &Platform) const;
    int Run(const char *lpProgramPath, const ProgramIdentity &Identity, int (*lpProgram)()) const;

private:
    void *lpCanStart = nullptr;
    void *lpRun = nullptr;
};

} // namespace win16

#endif
