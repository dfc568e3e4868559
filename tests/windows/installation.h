/* installation.h: Velmora as installed, read where the installer puts it (its folder, its Add/Remove Programs entry, its Start-menu shortcut), and installers run to their end. */
#ifndef INSTALLATION_H
#define INSTALLATION_H

#include <windows.h>

#include <string>
#include <vector>

/* The two ways Velmora is installed: for everyone, or for the user signed in. */
enum class Scope { AllUsers, CurrentUser };

struct Places {
    const char *lpName;        /* "for all users", "for the current user" */
    const char *lpSwitch;      /* the installer's switch that picks it */
    HKEY hRoot;                /* the root of its uninstall entry */
    std::string DefaultFolder; /* where the installer puts it unless told */
    std::string Shortcut;      /* its Start-menu shortcut */
};
const Places &PlacesOf(Scope Which);

/* A value of the scope's uninstall entry: text ("" when there is none), or
   a number (false when there is none). */
std::string EntryText(Scope Which, const char *lpValue);
bool EntryNumber(Scope Which, const char *lpValue, DWORD &dwNumber);
bool HasEntry(Scope Which);

/* The program a shortcut starts, "" when there is no such shortcut. */
std::string ShortcutTarget(const std::string &Link);

bool FileExists(const std::string &Path);
bool SameContents(const std::string &Path, const std::string &OtherPath);
std::string FileText(const std::string &Path);
/* The bytes of every file in Folder, its subfolders left out. */
ULONGLONG FolderBytes(const std::string &Folder);

/* Path is to be deleted at the next restart, as MoveFileEx schedules it. */
bool IsDeletedAtRestart(const std::string &Path);

/* The process that started the process Id, 0 when it is not known. */
DWORD ParentOf(DWORD dwProcessId);

/* The files an installation puts in its folder. */
extern const char *const INSTALLED_FILES[4];

/* Starts CommandLine; false when it cannot be started. */
bool StartProcess(const std::string &CommandLine, PROCESS_INFORMATION &Process);

/* Runs CommandLine to its end, and any program from the temporary folder
   it hands over to: an NSIS uninstaller copies itself there, starts the
   copy and returns at once, and the copy's exit code is the uninstall's.
   The exit code of the last to end; -1 when they run on after nMs. */
int RunToEnd(const std::string &CommandLine, DWORD nMs);

/* Removes what an installation in either scope, or in any of Folders, left
   behind, and says what that was, one thing a line (nothing when nothing
   was left): a check starts on a clean computer and ends on one. */
std::vector<std::string> RemoveLeftovers(const std::vector<std::string> &Folders);

#endif
