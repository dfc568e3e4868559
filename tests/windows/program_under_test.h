/* program_under_test.h: velmora.exe started, found and ended from a test driver, with the Windows API alone. */
#ifndef PROGRAM_UNDER_TEST_H
#define PROGRAM_UNDER_TEST_H

#include <windows.h>

#include <string>

/* How long a step may take before the driver calls it a failure: far above
   what Wine needs, far below CI's patience. */
enum { STEP_TIMEOUT_MS = 10000 };

/* Polls Ready every few milliseconds until it holds or nMs pass. */
template <typename Predicate> bool WaitUntil(Predicate Ready, DWORD nMs = STEP_TIMEOUT_MS)
{
    const ULONGLONG Deadline = GetTickCount64() + nMs;
    while (!Ready()) {
        if (GetTickCount64() >= Deadline)
            return false;
        Sleep(20);
    }
    return true;
}

/* One run of the program: started by Start, its main dialog found; the
   destructor ends a run that is still going. */
class ProgramUnderTest {
public:
    ~ProgramUnderTest();
    /* Starts lpExe and waits for its visible main dialog, titled "Velmora".
       False (with Why set) when either fails. */
    bool Start(const std::string &Exe, std::string &Why);
    /* Waits for the process to end: true with its exit code, false when it
       runs on. */
    bool WaitForExit(DWORD &nExitCode, DWORD nMs = STEP_TIMEOUT_MS);
    bool IsRunning() const;
    /* Stops the program's thread, as a program that hangs stops answering,
       and lets it go on. */
    void Suspend() { SuspendThread(Process.hThread); }
    void Resume() { ResumeThread(Process.hThread); }
    /* Ends a run that is still going, as the destructor does. */
    void Stop();
    DWORD ProcessId() const { return Process.dwProcessId; }

    HWND Main() const { return hMain; }
    HWND Item(int nId) const { return GetDlgItem(hMain, nId); }
    std::string ItemText(int nId) const;
    /* Item nId's text, read only if the program answers within nMs: false
       when it does not. */
    bool ReadItemText(int nId, std::string &Text, DWORD nMs) const;
    /* The program's top-level window with that title, 0 when none is shown. */
    HWND WindowTitled(const char *lpTitle) const;
    /* The window with the keyboard focus in the program's thread. */
    HWND Focus() const;

private:
    PROCESS_INFORMATION Process{};
    HWND hMain = nullptr;
};

#endif
