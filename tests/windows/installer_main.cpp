/* installer_main.cpp: velmora_installer_driver.exe: installs, upgrades, downgrades and uninstalls Velmora as users and packagers do, with Velmora running, and checks that each run reports what it did. */
/*
 * Usage: velmora_installer_driver.exe <kit folder> [check...]
 * The kit folder holds velmora-1.0.0-setup.exe and velmora-1.0.1-setup.exe,
 * and the programs they install, velmora-1.0.0.exe and velmora-1.0.1.exe
 * (another file). Runs the checks named (all when none is), each from a
 * computer with no Velmora installed back to one, prints "ok" or "FAILED"
 * with the reasons for each, and exits with the number that failed.
 */
#include "findings.h"
#include "installation.h"
#include "program_cases.h"
#include "program_under_test.h"
#include "user_input.h"
#include "velmora_ids.h"

#include <tlhelp32.h>

#include <functional>
#include <memory>

namespace {

/* What the installers and the uninstallers may take, far above what Wine needs. */
enum { RUN_TIMEOUT_MS = 60000 };

const char OTHER_FOLDER[] = "C:\\Other\\Velmora";

/* The exit codes the installer documents besides 0. */
enum { EXIT_RUNNING = 3, EXIT_NEWER_INSTALLED = 4, EXIT_REBOOT_NEEDED = 3010 };

struct Kit {
    std::string Folder;
    std::string Setup(const char *lpVersion) const { return Folder + "\\velmora-" + lpVersion + "-setup.exe"; }
    std::string Program(const char *lpVersion) const { return Folder + "\\velmora-" + lpVersion + ".exe"; }
};

bool SamePath(const std::string &Path, const std::string &OtherPath) { return lstrcmpiA(Path.c_str(), OtherPath.c_str()) == 0; }

Scope OtherThan(Scope Which) { return Which == Scope::AllUsers ? Scope::CurrentUser : Scope::AllUsers; }

int RunSetup(const Kit &K, const char *lpVersion, const std::string &Arguments)
{
    return RunToEnd("\"" + K.Setup(lpVersion) + "\" " + Arguments, RUN_TIMEOUT_MS);
}

/* The uninstaller as Add/Remove Programs' entry runs it, silently. */
int RunQuietUninstall(Scope Which) { return RunToEnd(EntryText(Which, "QuietUninstallString"), RUN_TIMEOUT_MS); }

void ExpectExitCode(Findings &F, int nCode, int nExpected, const std::string &What)
{
    F.Expect(nCode == nExpected, What + " exited with " + std::to_string(nCode) + ", not " + std::to_string(nExpected));
}

/* Velmora lpVersion, from Program, is installed in Folder for Which, and in
   no other scope: its files, its entry (with the size of its files) and its
   shortcut. */
void ExpectInstalled(Findings &F, Scope Which, const std::string &Folder, const std::string &Program,
                     const char *lpVersion, const std::string &Context)
{
    const std::string What = Context + ": ";
    for (const char *lpFile : INSTALLED_FILES)
        F.Expect(FileExists(Folder + "\\" + lpFile), What + "not installed: " + Folder + "\\" + lpFile);
    F.Expect(SameContents(Folder + "\\velmora.exe", Program), What + "velmora.exe is not " + Program);
    const struct {
        const char *lpValue;
        std::string Expected;
    } Values[] = {{"DisplayName", "Velmora"},
                  {"DisplayVersion", lpVersion},
                  {"Publisher", "The Velmora developers"},
                  {"DisplayIcon", Folder + "\\velmora.exe,0"}};
    for (const auto &Value : Values)
        F.Expect(EntryText(Which, Value.lpValue) == Value.Expected,
                 What + "the entry " + PlacesOf(Which).lpName + " has " + Value.lpValue + " " +
                     Quoted(EntryText(Which, Value.lpValue)) + ", not " + Quoted(Value.Expected));
    F.Expect(SamePath(EntryText(Which, "InstallLocation"), Folder),
             What + "the entry points at " + Quoted(EntryText(Which, "InstallLocation")) + ", not " + Folder);
    DWORD dwSize = 0;
    const bool bSized = EntryNumber(Which, "EstimatedSize", dwSize);
    const ULONGLONG nKiB = (FolderBytes(Folder) + 1023) / 1024;
    F.Expect(bSized && dwSize == nKiB,
             What + "EstimatedSize is " + std::to_string(dwSize) + " KiB, the files take " + std::to_string(nKiB));
    F.Expect(SamePath(ShortcutTarget(PlacesOf(Which).Shortcut), Folder + "\\velmora.exe"),
             What + "the shortcut starts " + Quoted(ShortcutTarget(PlacesOf(Which).Shortcut)));
    F.Expect(!HasEntry(OtherThan(Which)), What + "there is an entry " + PlacesOf(OtherThan(Which)).lpName + " too");
}

/* Nothing of an installation in Folder is left, nor an entry or shortcut. */
void ExpectRemoved(Findings &F, const std::string &Folder, const std::string &Context)
{
    for (const char *lpFile : INSTALLED_FILES)
        F.Expect(!FileExists(Folder + "\\" + lpFile), Context + ": left behind: " + Folder + "\\" + lpFile);
    F.Expect(WaitUntil([&] { return !FileExists(Folder); }), Context + ": the folder " + Folder + " is left");
    for (Scope Which : {Scope::AllUsers, Scope::CurrentUser}) {
        F.Expect(!HasEntry(Which), Context + ": the entry " + PlacesOf(Which).lpName + " is left");
        F.Expect(!FileExists(PlacesOf(Which).Shortcut), Context + ": left behind: " + PlacesOf(Which).Shortcut);
    }
}

/* The program ended as its system menu's Close ends it, with status 0. */
void ExpectClosed(Findings &F, ProgramUnderTest &P, const std::string &Context)
{
    DWORD dwExitCode = 99;
    F.Expect(P.WaitForExit(dwExitCode) && dwExitCode == 0, Context + ": Velmora was not closed, or not with status 0");
}

/* The typical calculation in the installed program, which Close ends. */
void UseInstalled(Findings &F, const std::string &Folder, const std::string &Context)
{
    ProgramUnderTest P;
    std::string Why;
    const bool bStarted = P.Start(Folder + "\\velmora.exe", Why);
    if (!F.Expect(bStarted, Context + ": " + Why))
        return;
    TypeText("100");
    PressKey(VK_TAB);
    TypeText("4");
    Click(P.Item(IDC_CALCULATE));
    F.Expect(WaitUntil([&] { return P.ItemText(IDC_RESULT) == TYPICAL_RESULT; }),
             Context + ": the installed program calculated " + Quoted(P.ItemText(IDC_RESULT)));
    Click(P.Item(IDC_CLOSE));
    DWORD dwExitCode = 99;
    F.Expect(P.WaitForExit(dwExitCode) && dwExitCode == 0, Context + ": the installed program did not end with status 0");
}

/* Installed silently for either scope: files, entry, shortcut and the
   installed read-me; the program works; the entry's silent uninstaller
   takes all of it away. */
void CheckScope(const Kit &K, Scope Which, Findings &F)
{
    const Places &Where = PlacesOf(Which);
    const std::string Context = std::string("installed ") + Where.lpName;
    ExpectExitCode(F, RunSetup(K, "1.0.0", std::string("/S ") + Where.lpSwitch), 0, Context);
    ExpectInstalled(F, Which, Where.DefaultFolder, K.Program("1.0.0"), "1.0.0", Context);
    const std::string Readme = FileText(Where.DefaultFolder + "\\README.txt");
    F.Expect(Readme.find("Add or Remove Programs") != std::string::npos && Readme.find("nothing to install") == std::string::npos,
             Context + ": the installed README.txt does not say how to remove it");
    UseInstalled(F, Where.DefaultFolder, Context);
    ExpectExitCode(F, RunQuietUninstall(Which), 0, Context + ": the uninstaller");
    ExpectRemoved(F, Where.DefaultFolder, Context + ", then uninstalled");
}

void CheckAllUsers(const Kit &K, Findings &F) { CheckScope(K, Scope::AllUsers, F); }
void CheckCurrentUser(const Kit &K, Findings &F) { CheckScope(K, Scope::CurrentUser, F); }

/* One installation, one entry: installing again elsewhere, in another
   folder or for the other scope, removes the first installation. */
void CheckMoves(const Kit &K, Findings &F)
{
    const struct {
        const char *lpName, *lpSecond;
        Scope Second;
        std::string SecondFolder;
    } Moves[] = {
        {"into a second folder", "/S /D=C:\\Other\\Velmora", Scope::AllUsers, OTHER_FOLDER},
        {"for the current user after all users", "/S /CurrentUser", Scope::CurrentUser,
         PlacesOf(Scope::CurrentUser).DefaultFolder},
    };
    const std::string First = PlacesOf(Scope::AllUsers).DefaultFolder;
    for (const auto &Move : Moves) {
        const std::string Context = std::string("installed again ") + Move.lpName;
        ExpectExitCode(F, RunSetup(K, "1.0.0", "/S"), 0, Context + ": the first installer");
        ExpectExitCode(F, RunSetup(K, "1.0.0", Move.lpSecond), 0, Context);
        ExpectInstalled(F, Move.Second, Move.SecondFolder, K.Program("1.0.0"), "1.0.0", Context);
        F.Expect(!FileExists(First + "\\velmora.exe") && !FileExists(First), Context + ": the first installation is left");
        ExpectExitCode(F, RunQuietUninstall(Move.Second), 0, Context + ": the uninstaller");
        ExpectRemoved(F, Move.SecondFolder, Context + ", then uninstalled");
        RemoveLeftovers({OTHER_FOLDER});
    }
}

/* How the installed program is found when the installer runs. */
enum class Running { Plain, AboutBoxOpen, Hung, ReadmeHeld };

/* The installed Velmora is running (and, for the first case, a portable
   copy beside it) when an installer or the silent uninstaller runs: it is
   closed as its system menu closes it, or the run fails with its own code
   and changes nothing; the entry goes only with the files. */
void CheckWhileRunning(const Kit &K, Findings &F)
{
    const struct {
        const char *lpName, *lpInstalled;
        Running State;
        const char *lpRunVersion; /* the installer run, or nullptr for the uninstaller */
        const char *lpArguments;
        int nExitCode;
        const char *lpAfter; /* the version installed after the run, "" for none */
    } Cases[] = {
        {"an upgrade", "1.0.0", Running::Plain, "1.0.1", "/S", 0, "1.0.1"},
        {"an uninstall with the About box open", "1.0.0", Running::AboutBoxOpen, nullptr, "", 0, ""},
        {"a downgrade", "1.0.1", Running::Plain, "1.0.0", "/S", EXIT_NEWER_INSTALLED, "1.0.1"},
        {"a downgrade allowed", "1.0.1", Running::Plain, "1.0.0", "/S /AllowDowngrade", 0, "1.0.0"},
        {"an upgrade with Velmora hung", "1.0.0", Running::Hung, "1.0.1", "/S", EXIT_RUNNING, "1.0.0"},
        {"an uninstall with Velmora hung", "1.0.0", Running::Hung, nullptr, "", EXIT_RUNNING, "1.0.0"},
        {"an uninstall with README.txt held open", "1.0.0", Running::ReadmeHeld, nullptr, "", EXIT_REBOOT_NEEDED, ""},
    };
    const std::string Folder = PlacesOf(Scope::AllUsers).DefaultFolder;
    bool bFirst = true;
    for (const auto &Case : Cases) {
        const std::string Context = Case.lpName + std::string(" while Velmora runs");
        ExpectExitCode(F, RunSetup(K, Case.lpInstalled, "/S"), 0, Context + ": installing " + Case.lpInstalled);
        ProgramUnderTest Installed, Portable;
        std::string Why;
        const bool bStarted = Installed.Start(Folder + "\\velmora.exe", Why);
        if (!F.Expect(bStarted, Context + ": " + Why))
            return;
        if (bFirst) {
            const bool bPortable = Portable.Start(K.Program("1.0.0"), Why);
            F.Expect(bPortable, Context + ": the portable copy: " + Why);
        }
        if (Case.State == Running::AboutBoxOpen)
            F.Expect(ChooseFirstMenuItem(Installed.Main(), 1) &&
                         WaitUntil([&] { return Installed.WindowTitled("About Velmora") != nullptr; }),
                     Context + ": the About box did not open");
        if (Case.State == Running::Hung)
            Installed.Suspend();
        /* Another program holds the read-me open and lets no one delete it. */
        const std::string Readme = Folder + "\\README.txt";
        std::unique_ptr<void, decltype(&CloseHandle)> Held(
            Case.State == Running::ReadmeHeld
                ? CreateFileA(Readme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                : nullptr,
            &CloseHandle);

        const int nCode = Case.lpRunVersion ? RunSetup(K, Case.lpRunVersion, Case.lpArguments)
                                            : RunQuietUninstall(Scope::AllUsers);
        ExpectExitCode(F, nCode, Case.nExitCode, Context);
        if (*Case.lpAfter) {
            ExpectInstalled(F, Scope::AllUsers, Folder, K.Program(Case.lpAfter), Case.lpAfter, Context);
            const bool bReplaced = std::string(Case.lpAfter) != Case.lpInstalled;
            if (bReplaced)
                ExpectClosed(F, Installed, Context);
            else
                F.Expect(Installed.IsRunning(), Context + ": Velmora was ended, though nothing was installed");
        } else if (Case.State == Running::ReadmeHeld) {
            ExpectClosed(F, Installed, Context);
            F.Expect(!HasEntry(Scope::AllUsers) && !FileExists(Folder + "\\velmora.exe"),
                     Context + ": the entry or velmora.exe is left");
            F.Expect(IsDeletedAtRestart(Readme), Context + ": README.txt is not removed at the next restart");
        } else {
            ExpectClosed(F, Installed, Context);
            ExpectRemoved(F, Folder, Context);
        }
        if (bFirst)
            F.Expect(Portable.IsRunning(), Context + ": the portable copy was ended too");
        bFirst = false;
        Installed.Resume();
        Held.reset();
        Installed.Stop();
        RemoveLeftovers({});
    }
}

/* The text of another program's window. */
std::string TextOf(HWND hWnd)
{
    char szText[2048] = "";
    SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText), SMTO_BLOCK, STEP_TIMEOUT_MS,
                        nullptr);
    return szText;
}

struct ChildSearch {
    const char *lpClass, *lpPhrase;
    HWND hFound;
};

BOOL CALLBACK MatchChild(HWND hWnd, LPARAM lParam)
{
    auto *lpSearch = reinterpret_cast<ChildSearch *>(lParam);
    char szClass[32] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, lpSearch->lpClass) == 0 && TextOf(hWnd).find(lpSearch->lpPhrase) != std::string::npos) {
        lpSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

/* The first window under hParent (its children's children too) of class
   lpClass whose text contains lpPhrase; 0 when none does. */
HWND FindChild(HWND hParent, const char *lpClass, const char *lpPhrase)
{
    ChildSearch S{lpClass, lpPhrase, nullptr};
    EnumChildWindows(hParent, MatchChild, reinterpret_cast<LPARAM>(&S));
    return S.hFound;
}

struct TopLevelSearch {
    const std::function<bool(HWND)> *lpFound;
    HWND hFound;
};

BOOL CALLBACK MatchTopLevel(HWND hWnd, LPARAM lParam)
{
    auto *lpSearch = reinterpret_cast<TopLevelSearch *>(lParam);
    if (IsWindowVisible(hWnd) && (*lpSearch->lpFound)(hWnd)) {
        lpSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

/* A visible top-level window that Found accepts, 0 when none is shown. */
HWND FindTopLevel(const std::function<bool(HWND)> &Found)
{
    TopLevelSearch S{&Found, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&S));
    return S.hFound;
}

/* A message box whose text contains lpPhrase, waited for. */
HWND WaitForMessageBox(const char *lpPhrase)
{
    HWND hBox = nullptr;
    WaitUntil([&] { return (hBox = FindTopLevel([&](HWND hWnd) { return FindChild(hWnd, "Static", lpPhrase) != nullptr; })); });
    return hBox;
}

/* The installer's or the uninstaller's wizard, with a title that begins
   with lpTitle, waited for: the window that holds a page. */
HWND WaitForWizard(const char *lpTitle)
{
    HWND hWizard = nullptr;
    WaitUntil([&] {
        return (hWizard = FindTopLevel([&](HWND hWnd) {
                    return TextOf(hWnd).rfind(lpTitle, 0) == 0 && FindWindowExA(hWnd, nullptr, "#32770", nullptr) != nullptr;
                }));
    });
    return hWizard;
}

/* Clicks the wizard's Next button once it reads lpLabel and takes input. */
bool ClickNextReading(HWND hWizard, const char *lpLabel)
{
    HWND hNext = GetDlgItem(hWizard, IDOK);
    if (!WaitUntil([&] { return TextOf(hNext) == lpLabel && IsWindowEnabled(hNext); }))
        return false;
    SetForegroundWindow(hWizard);
    Click(hNext);
    return true;
}

/* Answers the message box whose text contains lpPhrase with its button nButton. */
bool Answer(const char *lpPhrase, int nButton)
{
    HWND hBox = WaitForMessageBox(lpPhrase);
    if (!hBox)
        return false;
    SetForegroundWindow(hBox);
    Click(GetDlgItem(hBox, nButton));
    return WaitUntil([&] { return !IsWindow(hBox); });
}

/* A Velmora main window other than hKnown, 0 when none is shown. */
HWND OtherVelmora(HWND hKnown)
{
    return FindTopLevel([&](HWND hWnd) {
        char szClass[16] = "";
        GetClassNameA(hWnd, szClass, sizeof szClass);
        return hWnd != hKnown && lstrcmpA(szClass, "#32770") == 0 && TextOf(hWnd) == "Velmora";
    });
}

/* setup.exe /? lists the switches in a message box, installs nothing and
   exits with 0. */
void CheckSwitches(const Kit &K, Findings &F)
{
    PROCESS_INFORMATION Process{};
    if (!F.Expect(StartProcess("\"" + K.Setup("1.0.0") + "\" /?", Process), "setup.exe /? could not be started"))
        return;
    HWND hBox = WaitForMessageBox("/AllowDowngrade");
    if (F.Expect(hBox != nullptr, "setup.exe /? showed no message box listing the switches")) {
        for (const char *lpSwitch : {"/S", "/AllUsers", "/CurrentUser", "/AllowDowngrade", "/D=", "uninstall.exe /S"})
            F.Expect(FindChild(hBox, "Static", lpSwitch) != nullptr, std::string("setup.exe /? does not list ") + lpSwitch);
        SetForegroundWindow(hBox);
        Click(GetDlgItem(hBox, IDOK));
    }
    DWORD dwExitCode = 99;
    F.Expect(WaitForSingleObject(Process.hProcess, STEP_TIMEOUT_MS) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(Process.hProcess, &dwExitCode) && dwExitCode == 0,
             "setup.exe /? did not end with 0");
    if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(Process.hProcess, 99);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    F.Expect(!HasEntry(Scope::AllUsers) && !HasEntry(Scope::CurrentUser), "setup.exe /? installed Velmora");
}

/* The wizards, with Velmora running: installing 1.0.0 over 1.0.1 asks
   before it downgrades and asks before it closes Velmora; its Finish page
   starts Velmora through the shell, not as the installer's child; the
   uninstaller asks before it closes Velmora, and removes it all. */
void CheckWizards(const Kit &K, Findings &F)
{
    const std::string Folder = PlacesOf(Scope::AllUsers).DefaultFolder;
    ExpectExitCode(F, RunSetup(K, "1.0.1", "/S"), 0, "installing 1.0.1");
    ProgramUnderTest Installed;
    std::string Why;
    const bool bStarted = Installed.Start(Folder + "\\velmora.exe", Why);
    if (!F.Expect(bStarted, "1.0.1: " + Why))
        return;
    PROCESS_INFORMATION Setup{};
    if (!F.Expect(StartProcess("\"" + K.Setup("1.0.0") + "\"", Setup), "the installer could not be started"))
        return;
    std::unique_ptr<void, decltype(&CloseHandle)> SetupProcess(Setup.hProcess, &CloseHandle);
    CloseHandle(Setup.hThread);
    const bool bWalked = F.Expect(Answer("newer than this", IDYES), "the installer did not ask before a downgrade") &&
                         [&] {
                             HWND hWizard = WaitForWizard("Velmora Setup");
                             return F.Expect(hWizard != nullptr, "no installer wizard") &&
                                    F.Expect(ClickNextReading(hWizard, "I &Agree"), "no licence page") &&
                                    F.Expect(WaitUntil([&] { return FindChild(hWizard, "Button", "just for me") != nullptr; }) &&
                                                 ClickNextReading(hWizard, "&Next >"),
                                             "no page to choose for whom") &&
                                    F.Expect(ClickNextReading(hWizard, "&Install"), "no folder page") &&
                                    F.Expect(Answer("is running from", IDOK), "the installer did not ask to close Velmora") &&
                                    F.Expect(WaitUntil([&] { return TextOf(GetDlgItem(hWizard, IDOK)) == "&Finish"; }),
                                             "no Finish page") &&
                                    F.Expect(SendMessageA(FindChild(hWizard, "Button", "Run Velmora"), BM_GETCHECK, 0, 0) ==
                                                 BST_CHECKED,
                                             "the Finish page does not offer to run Velmora") &&
                                    F.Expect(ClickNextReading(hWizard, "&Finish"), "Finish could not be clicked");
                         }();
    if (!bWalked) {
        TerminateProcess(Setup.hProcess, 99);
        return;
    }
    DWORD dwExitCode = 99;
    F.Expect(WaitForSingleObject(Setup.hProcess, RUN_TIMEOUT_MS) == WAIT_OBJECT_0 &&
                 GetExitCodeProcess(Setup.hProcess, &dwExitCode) && dwExitCode == 0,
             "the installer did not end with 0");
    ExpectClosed(F, Installed, "the wizard's downgrade");
    ExpectInstalled(F, Scope::AllUsers, Folder, K.Program("1.0.0"), "1.0.0", "the wizard's downgrade");

    /* The Finish page's Run: Velmora as the shell starts it. */
    HWND hStarted = nullptr;
    if (F.Expect(WaitUntil([&] { return (hStarted = OtherVelmora(nullptr)) != nullptr; }),
                 "the Finish page did not start Velmora")) {
        DWORD dwStarted = 0;
        GetWindowThreadProcessId(hStarted, &dwStarted);
        F.Expect(ParentOf(dwStarted) != Setup.dwProcessId, "the Finish page started Velmora as the installer's own child");
        F.Expect(CloseFromSystemMenu(hStarted) && WaitUntil([&] { return !IsWindow(hStarted); }),
                 "the Velmora the Finish page started did not close");
    }

    /* The uninstaller's wizard, from the entry, while Velmora runs. */
    ProgramUnderTest Again;
    const bool bStartedAgain = Again.Start(Folder + "\\velmora.exe", Why);
    if (!F.Expect(bStartedAgain, "1.0.0: " + Why))
        return;
    PROCESS_INFORMATION Uninstall{};
    if (!F.Expect(StartProcess(EntryText(Scope::AllUsers, "UninstallString"), Uninstall), "the uninstaller could not be started"))
        return;
    CloseHandle(Uninstall.hThread);
    CloseHandle(Uninstall.hProcess);
    HWND hWizard = WaitForWizard("Velmora Uninstall");
    F.Expect(hWizard != nullptr && ClickNextReading(hWizard, "&Uninstall") && Answer("is running from", IDOK) &&
                 ClickNextReading(hWizard, "&Finish"),
             "the uninstaller's wizard did not ask to close Velmora, or did not finish");
    ExpectClosed(F, Again, "the uninstaller's wizard");
    ExpectRemoved(F, Folder, "the uninstaller's wizard");
}

/* The shapes of check: on the kit. */
struct InstallerCheck {
    const char *lpName;
    void (*Run)(const Kit &, Findings &);
};

const InstallerCheck CHECKS[] = {
    {"all-users", CheckAllUsers},       {"current-user", CheckCurrentUser}, {"moves", CheckMoves},
    {"while-running", CheckWhileRunning}, {"switches", CheckSwitches},      {"wizards", CheckWizards},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_installer_driver <kit folder> [check...]\n");
        return 2;
    }
    const Kit K{argv[1]};
    const int nFailed = RunChecks(CHECKS, 2, argc, argv, [&](const InstallerCheck &C, Findings &F) {
        RemoveLeftovers({OTHER_FOLDER});
        C.Run(K, F);
        /* Every check ends on a computer with nothing of Velmora on it. */
        for (const std::string &Left : RemoveLeftovers({OTHER_FOLDER}))
            F.Expect(false, "left at the end: " + Left);
    });
    if (nFailed < 0)
        std::fprintf(stderr, "velmora_installer_driver: no such check\n");
    return nFailed < 0 ? 2 : nFailed;
}
