// proc_instance.cpp: procedure instances: a fixed pool of forwarding entry points handed out and taken back.
#include "layer.h"

#include <array>
#include <cstdio>
#include <utility>

namespace win16 {

namespace {

/* As many instances as a program can hold at once; a dialog program needs
   one per open dialog. */
constexpr int INSTANCE_COUNT = 64;

struct Slot {
    FARPROC lpTarget = nullptr;
    bool bLive = false;
};

std::array<Slot, INSTANCE_COUNT> Slots;
int nFaults;

void Fault(const char *lpWhat)
{
    ++nFaults;
    std::fprintf(stderr, "win16: %s\n", lpWhat);
}

/* Each entry point forwards to the procedure of its own slot, and refuses
   the call once the instance has been released. */
template <int N>
INT_PTR CALLBACK Forward(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!Slots[N].bLive) {
        Fault("call through a released procedure instance");
        return FALSE;
    }
    return reinterpret_cast<DLGPROC>(Slots[N].lpTarget)(hWnd, uMsg, wParam, lParam);
}

template <int... N>
constexpr std::array<DLGPROC, sizeof...(N)> MakeEntries(std::integer_sequence<int, N...>)
{
    return {Forward<N>...};
}

const std::array<DLGPROC, INSTANCE_COUNT> Entries = MakeEntries(std::make_integer_sequence<int, INSTANCE_COUNT>());

int SlotOf(FARPROC lpProc)
{
    for (int i = 0; i < INSTANCE_COUNT; ++i)
        if (reinterpret_cast<FARPROC>(Entries[i]) == lpProc)
            return i;
    return -1;
}

} // namespace

BOOL CallDialogProc(DLGPROC lpProc, HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return lpProc ? lpProc(hDlg, uMsg, wParam, lParam) : FALSE;
}

} // namespace win16

using namespace win16;

FARPROC WINAPI MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance)
{
    if (!lpProc || !IsProgramInstance(hInstance))
        return nullptr;
    for (int i = 0; i < INSTANCE_COUNT; ++i) {
        if (!Slots[i].bLive) {
            Slots[i] = {lpProc, true};
            return reinterpret_cast<FARPROC>(Entries[i]);
        }
    }
    return nullptr;
}

void WINAPI FreeProcInstance(FARPROC lpProc)
{
    int i = SlotOf(lpProc);
    if (i < 0 || !Slots[i].bLive) {
        Fault("release of an unknown or released procedure instance");
        return;
    }
    Slots[i] = Slot();
}

int WINAPI Win16LiveProcInstances(void)
{
    int nLive = 0;
    for (const Slot &S : Slots)
        nLive += S.bLive;
    return nLive;
}

int WINAPI Win16ProcInstanceFaults(void) { return nFaults; }
