/* program_under_test.cpp: starting velmora.exe, finding its windows and reading its state from another process. */
#include "program_under_test.h"

#include <vector>

ProgramUnderTest::~ProgramUnderTest()
{
    if (!Process.hProcess)
        return;
    Stop();
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
}

void ProgramUnderTest::Stop()
{
    if (Process.hProcess && IsRunning()) {
        TerminateProcess(Process.hProcess, 99);
        WaitForSingleObject(Process.hProcess, STEP_TIMEOUT_MS);
    }
}

bool ProgramUnderTest::Start(const std::string &Exe, std::string &Why)
{
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    std::vector<char> CommandLine(Exe.begin(), Exe.end());
    CommandLine.insert(CommandLine.begin(), '"');
    CommandLine.push_back('"');
    CommandLine.push_back('\0');
    if (!CreateProcessA(Exe.c_str(), CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                        &Process)) {
        Why = "cannot start " + Exe + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    if (!WaitUntil([this] { return (hMain = WindowTitled("Velmora")) != nullptr; })) {
        Why = IsRunning() ? "no main dialog appeared" : "the program ended without showing its main dialog";
        return false;
    }
    SetForegroundWindow(hMain);
    return true;
}

bool ProgramUnderTest::WaitForExit(DWORD &nExitCode, DWORD nMs)
{
    if (WaitForSingleObject(Process.hProcess, nMs) != WAIT_OBJECT_0)
        return false;
    return GetExitCodeProcess(Process.hProcess, &nExitCode) != 0;
}

bool ProgramUnderTest::IsRunning() const
{
    return WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT;
}

std::string ProgramUnderTest::ItemText(int nId) const
{
    /* WM_GETTEXT crosses processes; GetWindowText would not. */
    char szText[256] = "";
    GetDlgItemTextA(hMain, nId, szText, sizeof szText);
    return szText;
}

bool ProgramUnderTest::ReadItemText(int nId, std::string &Text, DWORD nMs) const
{
    char szText[256] = "";
    DWORD_PTR nCopied = 0;
    if (!SendMessageTimeoutA(Item(nId), WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText), SMTO_BLOCK, nMs,
                             &nCopied))
        return false;
    Text = szText;
    return true;
}

namespace {

struct TitleSearch {
    DWORD nProcessId;
    const char *lpTitle;
    HWND hFound;
};

BOOL CALLBACK MatchTitle(HWND hWnd, LPARAM lParam)
{
    auto *lpSearch = reinterpret_cast<TitleSearch *>(lParam);
    DWORD nProcessId = 0;
    GetWindowThreadProcessId(hWnd, &nProcessId);
    char szTitle[128] = "";
    GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    if (nProcessId == lpSearch->nProcessId && IsWindowVisible(hWnd) && lstrcmpA(szTitle, lpSearch->lpTitle) == 0) {
        lpSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND ProgramUnderTest::WindowTitled(const char *lpTitle) const
{
    TitleSearch Search{Process.dwProcessId, lpTitle, nullptr};
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&Search));
    return Search.hFound;
}

HWND ProgramUnderTest::Focus() const
{
    GUITHREADINFO Info{};
    Info.cbSize = sizeof Info;
    return GetGUIThreadInfo(Process.dwThreadId, &Info) ? Info.hwndFocus : nullptr;
}
