// window_module.cpp: the window backend's module found where the program looks for it (its build tree, told by the build's marker file, or where it was installed), checked whole and stamped, and loaded with dlopen.
#include "window_module.h"

#include "window_module_dirs.h"

#include "backend_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>

namespace win16 {

namespace {

/* The folder the running program lies in, links resolved. */
std::string ProgramFolder()
{
    char szPath[PATH_MAX];
    ssize_t nLength = readlink("/proc/self/exe", szPath, sizeof szPath - 1);
    if (nLength <= 0)
        return ".";
    std::string Path(szPath, static_cast<size_t>(nLength));
    return Path.substr(0, Path.rfind('/'));
}

/* Whether the program lies in a build tree: the build writes a marker
   file beside its program, and an install carries none. A copy of the
   program elsewhere is no build tree's, wherever it was built. */
bool InBuildTree(const std::string &Folder)
{
    struct stat Status{};
    return lstat((Folder + "/" WIN16_BUILD_TREE_MARKER).c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

/* The build tree's program looks in the build tree; any other copy, the
   installed one first of all, only where it was installed. The folder has
   no links left, so ".." can be taken off by name. */
std::string ModulePath()
{
    const std::string Folder = ProgramFolder();
    const char *lpDir = InBuildTree(Folder) ? WIN16_BUILT_MODULE_DIR : WIN16_INSTALLED_MODULE_DIR;
    return std::filesystem::path(Folder + "/" + lpDir + "/" WIN16_MODULE_FILE).lexically_normal();
}

bool ReadAt(int nFile, void *lpTo, size_t nSize, off_t nOffset)
{
    return pread(nFile, lpTo, nSize, nOffset) == static_cast<ssize_t>(nSize);
}

constexpr unsigned char NATIVE_ELF_CLASS = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;

std::uint64_t SumOrMost(std::uint64_t nA, std::uint64_t nB)
{
    return nA > std::numeric_limits<std::uint64_t>::max() - nB ? std::numeric_limits<std::uint64_t>::max() : nA + nB;
}

/* How many bytes of the file its program headers ask for: dlopen maps the
   segments they describe, and a page past the end of a file cut short
   faults (SIGBUS) when touched. Zero when it is no ELF file of this
   program's class; dlopen refuses those itself. */
std::uint64_t BytesTheHeadersNeed(int nFile)
{
    ElfW(Ehdr) Header;
    if (!ReadAt(nFile, &Header, sizeof Header, 0) || std::memcmp(Header.e_ident, ELFMAG, SELFMAG) != 0 ||
        Header.e_ident[EI_CLASS] != NATIVE_ELF_CLASS || Header.e_phentsize != sizeof(ElfW(Phdr)))
        return 0;
    std::uint64_t nNeeded = SumOrMost(Header.e_phoff, std::uint64_t{Header.e_phnum} * sizeof(ElfW(Phdr)));
    for (ElfW(Half) i = 0; i < Header.e_phnum; ++i) {
        ElfW(Phdr) Segment;
        const std::uint64_t nAt = SumOrMost(Header.e_phoff, std::uint64_t{i} * sizeof Segment);
        if (nAt > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) ||
            !ReadAt(nFile, &Segment, sizeof Segment, static_cast<off_t>(nAt)))
            break; /* the table itself runs past the end */
        if (Segment.p_type == PT_LOAD)
            nNeeded = std::max(nNeeded, SumOrMost(Segment.p_offset, Segment.p_filesz));
    }
    return nNeeded;
}

/* Why the module's file cannot be mapped whole; empty when it can. Only a
   regular file can, and it is opened without waiting: opening a FIFO
   would wait for a writer, for ever. */
std::string WhyNotWhole(const std::string &Path)
{
    int nFile = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (nFile < 0)
        return Path + ": " + std::strerror(errno);
    struct stat Status{};
    if (fstat(nFile, &Status) != 0 || !S_ISREG(Status.st_mode)) {
        close(nFile);
        return Path + " is not a regular file";
    }
    const std::uint64_t nNeeded = BytesTheHeadersNeed(nFile);
    close(nFile);
    if (nNeeded <= static_cast<std::uint64_t>(Status.st_size))
        return "";
    return Path + " is cut short (" + std::to_string(Status.st_size) + " of " + std::to_string(nNeeded) + " bytes)";
}

/* A stamp of any other shape is no stamp. */
const Win16ModuleStamp *StampOf(void *lpHandle)
{
    void *lpStamp = dlsym(lpHandle, MODULE_STAMP_ENTRY);
    Dl_info Info;
    void *lpEntry = nullptr;
    if (!lpStamp || !dladdr1(lpStamp, &Info, &lpEntry, RTLD_DL_SYMENT) || !lpEntry ||
        static_cast<const ElfW(Sym) *>(lpEntry)->st_size != sizeof(Win16ModuleStamp))
        return nullptr;
    return static_cast<const Win16ModuleStamp *>(lpStamp);
}

std::string VersionOf(const Win16ModuleStamp &Stamp)
{
    return std::string(Stamp.szProgramVersion, strnlen(Stamp.szProgramVersion, sizeof Stamp.szProgramVersion));
}

/* Why the module was not built with this program; empty when it was. */
std::string WhyNotThisBuild(void *lpHandle, const std::string &Path)
{
    const Win16ModuleStamp *lpStamp = StampOf(lpHandle);
    if (!lpStamp)
        return Path + " has no stamp of its build";
    if (VersionOf(*lpStamp) == VersionOf(MODULE_STAMP) && lpStamp->nBoundaryRevision == MODULE_STAMP.nBoundaryRevision)
        return "";
    return Path + " is built for version " + VersionOf(*lpStamp) + " at boundary revision " +
           RevisionText(lpStamp->nBoundaryRevision) + ", this program is version " + VersionOf(MODULE_STAMP) +
           " at revision " + RevisionText(MODULE_STAMP.nBoundaryRevision);
}

} // namespace

std::optional<WindowModule> WindowModule::Load(std::string &Why)
{
    const std::string Path = ModulePath();
    if (access(Path.c_str(), F_OK) != 0) {
        Why = "no " + Path;
        return std::nullopt;
    }
    Why = WhyNotWhole(Path);
    if (!Why.empty())
        return std::nullopt;
    void *lpHandle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lpHandle) {
        const char *lpError = dlerror();
        Why = lpError ? lpError : Path + " cannot be loaded";
        return std::nullopt;
    }
    Why = WhyNotThisBuild(lpHandle, Path);
    WindowModule Module;
    Module.lpCanStart = dlsym(lpHandle, CAN_START_PLATFORM_ENTRY);
    Module.lpRun = dlsym(lpHandle, RUN_IN_WINDOW_ENTRY);
    if (Why.empty() && (!Module.lpCanStart || !Module.lpRun))
        Why = Path + " is not the window backend";
    if (!Why.empty()) {
        dlclose(lpHandle);
        return std::nullopt;
    }
    return Module;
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
