// window_module.h: finding the window backend's module where the program looks for it, loading it once it is known whole and of this build, and calling it.
#ifndef WIN16_LAUNCHER_WINDOW_MODULE_H
#define WIN16_LAUNCHER_WINDOW_MODULE_H

#include "program_identity.h"

#include <optional>
#include <string>

namespace win16 {

class WindowModule {
public:
    /* The module from the program's module folder (relative to the
       program's own folder: the build tree's for the program beside the
       build's marker file, the install folder for any other copy);
       nullopt, with the reason in Why, when it is not there, its file is
       cut short, it or a library it needs (Qt) cannot be loaded, or its
       stamp is not this build's. */
    static std::optional<WindowModule> Load(std::string &Why);

    bool CanStartPlatform(const std::string &Platform) const;
    int Run(const char *lpProgramPath, const ProgramIdentity &Identity, int (*lpProgram)()) const;

private:
    void *lpCanStart = nullptr;
    void *lpRun = nullptr;
};

} // namespace win16

#endif
