// window_module.cpp: the window backend's module found beside the program (its build folder or its install folder) and loaded with dlopen.
#include "window_module.h"

#include "window_module_dirs.h"

#include "backend_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <sstream>

namespace win16 {

namespace {

/* The folder the running program lies in. */
std::string ProgramFolder()
{
    char szPath[PATH_MAX];
    ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    if (nLength <= 0)
        return ".";
    std::string Path(szPath, static_cast<size_t>(nLength));
    return Path.substr(0, Path.rfind('/'));
}

} // namespace

std::optional<WindowModule> WindowModule::Load(std::string &Why)
{
    const std::string Folder = ProgramFolder();
    std::istringstream Dirs(WIN16_MODULE_DIRS);
    std::string Dir;
    Why = "no " WIN16_MODULE_FILE " beside the program";
    while (std::getline(Dirs, Dir, ':')) {
        const std::string Path = Folder + "/" + Dir + "/" WIN16_MODULE_FILE;
        if (access(Path.c_str(), F_OK) != 0)
            continue;
        void *lpHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lpHandle) {
            const char *lpError = dlerror();
            Why = lpError ? lpError : Path + " cannot be loaded";
            return std::nullopt;
        }
        WindowModule Module;
        Module.lpCanStart = dlsym(lpHandle, CAN_START_PLATFORM_ENTRY);
        Module.lpRun = dlsym(lpHandle, RUN_IN_WINDOW_ENTRY);
        if (!Module.lpCanStart || !Module.lpRun) {
            Why = Path + " is not the window backend";
            return std::nullopt;
        }
        Why.clear();
        return Module;
    }
    return std::nullopt;
}

bool WindowModule::CanStartPlatform(const std::string &Platform) const
{
    return reinterpret_cast<Win16CanStartPlatform *>(lpCanStart)(Platform.c_str()) != 0;
}

int WindowModule::Run(const char *lpProgramPath, const ProgramIdentity &Identity, int (*lpProgram)()) const
{
    return reinterpret_cast<Win16RunInWindow *>(lpRun)(lpProgramPath, &Identity, lpProgram);
}

} // namespace win16
