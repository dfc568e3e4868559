/* installation.cpp: where Velmora is installed, read with the Windows API: known folders, the registry, shortcuts, files, and processes followed to their end. */
#include "installation.h"

#include "program_under_test.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace {

const char UNINSTALL_KEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";

std::string KnownFolder(REFKNOWNFOLDERID Id)
{
    PWSTR lpPath = nullptr;
    std::string Path;
    if (SUCCEEDED(SHGetKnownFolderPath(Id, 0, nullptr, &lpPath))) {
        char szPath[MAX_PATH] = "";
        WideCharToMultiByte(CP_ACP, 0, lpPath, -1, szPath, sizeof szPath, nullptr, nullptr);
        Path = szPath;
    }
    CoTaskMemFree(lpPath);
    return Path;
}

Places MakePlaces(Scope Which)
{
    if (Which == Scope::AllUsers)
        return Places{"for all users", "/AllUsers", HKEY_LOCAL_MACHINE, KnownFolder(FOLDERID_ProgramFiles) + "\\Velmora",
                      KnownFolder(FOLDERID_CommonPrograms) + "\\Velmora.lnk"};
    /* Where the user's own programs go; Windows 7 and Wine may have no such
       known folder, and then they go under Local AppData. */
    std::string UserPrograms = KnownFolder(FOLDERID_UserProgramFiles);
    if (UserPrograms.empty())
        UserPrograms = KnownFolder(FOLDERID_LocalAppData) + "\\Programs";
    return Places{"for the current user", "/CurrentUser", HKEY_CURRENT_USER, UserPrograms + "\\Velmora",
                  KnownFolder(FOLDERID_Programs) + "\\Velmora.lnk"};
}

HKEY OpenEntry(Scope Which, REGSAM Access)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(PlacesOf(Which).hRoot, UNINSTALL_KEY, 0, Access | KEY_WOW64_64KEY, &hKey) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

} // namespace

const char *const INSTALLED_FILES[4] = {"velmora.exe", "LICENSE.txt", "README.txt", "uninstall.exe"};

const Places &PlacesOf(Scope Which)
{
    static const Places AllUsers = MakePlaces(Scope::AllUsers), CurrentUser = MakePlaces(Scope::CurrentUser);
    return Which == Scope::AllUsers ? AllUsers : CurrentUser;
}

std::string EntryText(Scope Which, const char *lpValue)
{
    HKEY hKey = OpenEntry(Which, KEY_READ);
    if (!hKey)
        return "";
    char szText[1024] = "";
    DWORD dwSize = sizeof szText - 1, dwType = 0;
    std::string Text;
    if (RegQueryValueExA(hKey, lpValue, nullptr, &dwType, reinterpret_cast<BYTE *>(szText), &dwSize) == ERROR_SUCCESS &&
        dwType == REG_SZ)
        Text = szText;
    RegCloseKey(hKey);
    return Text;
}

bool EntryNumber(Scope Which, const char *lpValue, DWORD &dwNumber)
{
    HKEY hKey = OpenEntry(Which, KEY_READ);
    if (!hKey)
        return false;
    DWORD dwSize = sizeof dwNumber, dwType = 0;
    const bool bFound = RegQueryValueExA(hKey, lpValue, nullptr, &dwType, reinterpret_cast<BYTE *>(&dwNumber), &dwSize) ==
                            ERROR_SUCCESS &&
                        dwType == REG_DWORD;
    RegCloseKey(hKey);
    return bFound;
}

bool HasEntry(Scope Which)
{
    HKEY hKey = OpenEntry(Which, KEY_READ);
    if (hKey)
        RegCloseKey(hKey);
    return hKey != nullptr;
}

std::string ShortcutTarget(const std::string &Link)
{
    if (!FileExists(Link))
        return "";
    CoInitialize(nullptr);
    std::string Target;
    IShellLinkA *lpLink = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void **>(&lpLink)))) {
        IPersistFile *lpFile = nullptr;
        if (SUCCEEDED(lpLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&lpFile)))) {
            WCHAR szLink[MAX_PATH] = L"";
            MultiByteToWideChar(CP_ACP, 0, Link.c_str(), -1, szLink, MAX_PATH);
            char szTarget[MAX_PATH] = "";
            if (SUCCEEDED(lpFile->Load(szLink, STGM_READ)) &&
                SUCCEEDED(lpLink->GetPath(szTarget, MAX_PATH, nullptr, SLGP_RAWPATH)))
                Target = szTarget;
            lpFile->Release();
        }
        lpLink->Release();
    }
    CoUninitialize();
    return Target;
}

bool FileExists(const std::string &Path)
{
    const DWORD dwAttributes = GetFileAttributesA(Path.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES;
}

std::string FileText(const std::string &Path)
{
    std::ifstream File(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

bool SameContents(const std::string &Path, const std::string &OtherPath)
{
    return FileExists(Path) && FileExists(OtherPath) && FileText(Path) == FileText(OtherPath);
}

ULONGLONG FolderBytes(const std::string &Folder)
{
    WIN32_FIND_DATAA Found;
    HANDLE hFind = FindFirstFileA((Folder + "\\*").c_str(), &Found);
    ULONGLONG nBytes = 0;
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            nBytes += (static_cast<ULONGLONG>(Found.nFileSizeHigh) << 32) | Found.nFileSizeLow;
    } while (FindNextFileA(hFind, &Found));
    FindClose(hFind);
    return nBytes;
}

bool IsDeletedAtRestart(const std::string &Path)
{
    /* Pairs of names, each ending in a 0, from \??\<path> to a new path, or
       to nothing for a deletion. */
    char szOperations[8192] = "";
    DWORD dwSize = sizeof szOperations - 2;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                     "PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, szOperations, &dwSize) != ERROR_SUCCESS)
        return false;
    for (const char *lpFrom = szOperations; *lpFrom;) {
        const char *lpTo = lpFrom + lstrlenA(lpFrom) + 1;
        std::string From = lpFrom;
        if (From.rfind("\\??\\", 0) == 0)
            From.erase(0, 4);
        if (!*lpTo && lstrcmpiA(From.c_str(), Path.c_str()) == 0)
            return true;
        lpFrom = lpTo + lstrlenA(lpTo) + 1;
    }
    return false;
}

DWORD ParentOf(DWORD dwProcessId)
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 Entry{};
    Entry.dwSize = sizeof Entry;
    DWORD dwParent = 0;
    for (BOOL bMore = Process32First(hSnapshot, &Entry); bMore; bMore = Process32Next(hSnapshot, &Entry))
        if (Entry.th32ProcessID == dwProcessId)
            dwParent = Entry.th32ParentProcessID;
    CloseHandle(hSnapshot);
    return dwParent;
}

namespace {

/* The program hProcess runs lies in the temporary folder. False also while
   Windows cannot yet say which program it runs. */
bool RunsFromTemporaryFolder(HANDLE hProcess)
{
    char szImage[MAX_PATH] = "", szTemporary[MAX_PATH] = "", szLong[MAX_PATH] = "";
    DWORD dwSize = sizeof szImage;
    if (!QueryFullProcessImageNameA(hProcess, 0, szImage, &dwSize) || !GetTempPathA(sizeof szTemporary, szTemporary))
        return false;
    const int nLength = static_cast<int>(GetLongPathNameA(szTemporary, szLong, sizeof szLong));
    return nLength > 0 && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, szImage, std::min(nLength, lstrlenA(szImage)),
                                         szLong, nLength) == CSTR_EQUAL;
}

} // namespace

bool StartProcess(const std::string &CommandLine, PROCESS_INFORMATION &Process)
{
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    std::vector<char> Line(CommandLine.begin(), CommandLine.end());
    Line.push_back('\0');
    return CreateProcessA(nullptr, Line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Process) != 0;
}

int RunToEnd(const std::string &CommandLine, DWORD nMs)
{
    PROCESS_INFORMATION Process{};
    if (!StartProcess(CommandLine, Process))
        return -1;
    CloseHandle(Process.hThread);
    /* The processes of the run in the order they joined it: the one started,
       then any it hands over to. Other children (Wine starts its services
       and its menu builder from the first program that needs them) are
       looked at until Windows can say what they run, then left alone. */
    std::vector<std::pair<DWORD, HANDLE>> Run{{Process.dwProcessId, Process.hProcess}};
    std::map<DWORD, HANDLE> Unknown;
    std::vector<DWORD> Seen{Process.dwProcessId};
    auto IsOfTheRun = [&](DWORD dwId) {
        return std::any_of(Run.begin(), Run.end(), [&](const auto &Member) { return Member.first == dwId; });
    };
    auto LookAtChildren = [&] {
        HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W Entry{};
        Entry.dwSize = sizeof Entry;
        for (BOOL bMore = Process32FirstW(hSnapshot, &Entry); bMore; bMore = Process32NextW(hSnapshot, &Entry)) {
            if (!IsOfTheRun(Entry.th32ParentProcessID) ||
                std::find(Seen.begin(), Seen.end(), Entry.th32ProcessID) != Seen.end())
                continue;
            Seen.push_back(Entry.th32ProcessID);
            if (HANDLE hChild = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Entry.th32ProcessID))
                Unknown[Entry.th32ProcessID] = hChild;
        }
        CloseHandle(hSnapshot);
        bool bJoined = false;
        for (auto Child = Unknown.begin(); Child != Unknown.end();) {
            if (RunsFromTemporaryFolder(Child->second)) {
                Run.emplace_back(Child->first, Child->second);
                bJoined = true;
            } else if (WaitForSingleObject(Child->second, 0) == WAIT_OBJECT_0) {
                CloseHandle(Child->second);
            } else {
                ++Child;
                continue;
            }
            Child = Unknown.erase(Child);
        }
        return bJoined;
    };
    auto AllEnded = [&] {
        return std::all_of(Run.begin(), Run.end(),
                           [](const auto &Member) { return WaitForSingleObject(Member.second, 0) == WAIT_OBJECT_0; });
    };
    const ULONGLONG Deadline = GetTickCount64() + nMs;
    while (LookAtChildren() || !AllEnded()) {
        if (GetTickCount64() >= Deadline)
            break;
        Sleep(10);
    }
    /* The last to join is the last to end: each waits for nothing after it hands over. */
    DWORD dwExitCode = 0;
    const bool bEnded = AllEnded() && GetExitCodeProcess(Run.back().second, &dwExitCode);
    for (auto &Member : Run)
        CloseHandle(Member.second);
    for (auto &Child : Unknown)
        CloseHandle(Child.second);
    return bEnded ? static_cast<int>(dwExitCode) : -1;
}

std::vector<std::string> RemoveLeftovers(const std::vector<std::string> &Folders)
{
    std::vector<std::string> Found;
    std::vector<std::string> AllFolders = Folders;
    for (Scope Which : {Scope::AllUsers, Scope::CurrentUser}) {
        const Places &Where = PlacesOf(Which);
        AllFolders.push_back(Where.DefaultFolder);
        if (HasEntry(Which)) {
            Found.push_back(std::string("the uninstall entry ") + Where.lpName);
            RegDeleteKeyExA(Where.hRoot, UNINSTALL_KEY, KEY_WOW64_64KEY, 0);
        }
        if (FileExists(Where.Shortcut)) {
            Found.push_back(Where.Shortcut);
            DeleteFileA(Where.Shortcut.c_str());
        }
    }
    for (const std::string &Folder : AllFolders) {
        for (const char *lpFile : INSTALLED_FILES) {
            const std::string Path = Folder + "\\" + lpFile;
            if (FileExists(Path)) {
                Found.push_back(Path);
                DeleteFileA(Path.c_str());
            }
        }
        if (RemoveDirectoryA(Folder.c_str()))
            Found.push_back(Folder);
    }
    return Found;
}
