/* dialog_driver.cpp: the conformance table's driver on Windows: input with its marker, the loop, and the menu as open. */
#include "dialog_driver.h"

#include "program_under_test.h"
#include "user_input.h"

#include <cstdio>
#include <cstdlib>

std::string ItemText(HWND hDlg, int nId)
{
    char szText[256] = "";
    GetDlgItemTextA(hDlg, nId, szText, sizeof szText);
    return szText;
}

namespace {

/* A key no dialog, edit control or menu gives a meaning. */
constexpr WORD MARKER_KEY = VK_F24;

DialogDriver *lpDriver = nullptr;

bool IsMarker(const MSG &Msg)
{
    return (Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) && Msg.wParam == MARKER_KEY;
}

/* Sees every message a loop of this thread takes, Windows' modal loops
   included; the marker is taken out of the way there. */
LRESULT CALLBACK WatchMessages(int nCode, WPARAM wParam, LPARAM lParam)
{
    MSG *lpMsg = reinterpret_cast<MSG *>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && IsMarker(*lpMsg)) {
        const bool bUp = lpMsg->message == WM_KEYUP;
        lpMsg->message = WM_NULL;
        if (bUp && lpDriver)
            lpDriver->MarkerTaken();
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

struct PopupSearch {
    std::vector<HMENU> Open;
};

BOOL CALLBACK FindPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[16] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpA(szClass, "#32768") == 0 && IsWindowVisible(hWnd))
        reinterpret_cast<PopupSearch *>(lParam)->Open.push_back(
            reinterpret_cast<HMENU>(SendMessageA(hWnd, MN_GETHMENU, 0, 0)));
    return TRUE;
}

int HighlightedItem(HMENU hMenu)
{
    for (int i = 0, n = GetMenuItemCount(hMenu); i < n; ++i)
        if (GetMenuState(hMenu, i, MF_BYPOSITION) & MF_HILITE)
            return i;
    return -1;
}

/* The menu bar of the active window as open now, as the table writes it. */
std::vector<int> MenuAsOpen()
{
    HMENU hBar = GetMenu(GetActiveWindow());
    if (!hBar)
        return {};
    PopupSearch Popups;
    EnumThreadWindows(GetCurrentThreadId(), FindPopup, reinterpret_cast<LPARAM>(&Popups));
    const int nTitle = HighlightedItem(hBar);
    if (nTitle < 0 && Popups.Open.empty())
        return {};
    std::vector<int> Path = {nTitle};
    auto IsOpen = [&](HMENU hMenu) {
        for (HMENU hOpen : Popups.Open)
            if (hMenu && hOpen == hMenu)
                return true;
        return false;
    };
    for (HMENU hPopup = nTitle >= 0 ? GetSubMenu(hBar, nTitle) : nullptr; IsOpen(hPopup);) {
        const int nItem = HighlightedItem(hPopup);
        Path.push_back(nItem);
        hPopup = nItem >= 0 ? GetSubMenu(hPopup, nItem) : nullptr;
    }
    return Path;
}

} // namespace

DialogDriver::DialogDriver()
{
    lpDriver = this;
    hHook = SetWindowsHookExA(WH_GETMESSAGE, WatchMessages, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver()
{
    CloseAll();
    UnhookWindowsHookEx(hHook);
    lpDriver = nullptr;
}

HWND DialogDriver::Open(const char *lpName, const char *lpMenu)
{
    HWND hDlg = CreateDialog(GetModuleHandleA(nullptr), lpName, 0, RecordingProc);
    if (!hDlg)
        return nullptr;
    Opened.push_back(hDlg);
    if (lpMenu)
        SetMenu(hDlg, LoadMenuA(GetModuleHandleA(nullptr), lpMenu));
    ShowWindow(hDlg, SW_SHOWNORMAL);
    SetForegroundWindow(hDlg);
    Pump();
    Log.clear();
    return hDlg;
}

void DialogDriver::CloseAll()
{
    for (HWND hDlg : Opened)
        if (IsWindow(hDlg)) {
            HMENU hMenu = GetMenu(hDlg);
            DestroyWindow(hDlg);
            if (hMenu)
                DestroyMenu(hMenu);
        }
    Opened.clear();
    /* With no window of this thread shown, input would go nowhere: only
       what was posted is handled, and the next dialog takes the keyboard. */
    MSG Msg;
    for (int nLeft = 1000; nLeft > 0 && PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE); --nLeft)
        if (Msg.message != WM_QUIT)
            DispatchMessageA(&Msg);
    Pending.clear();
    Log.clear();
    Answer = nullptr;
    nQuit = -1;
}

void DialogDriver::Press(WORD wKey, unsigned Modifiers)
{
    const WORD Held[] = {VK_MENU, VK_CONTROL, VK_SHIFT};
    const unsigned Flags[] = {ALT, CONTROL, SHIFT};
    for (int i = 0; i < 3; ++i)
        if (Modifiers & Flags[i])
            SendKey(Held[i], true);
    SendKey(wKey, true);
    SendKey(wKey, false);
    for (int i = 3; i-- > 0;)
        if (Modifiers & Flags[i])
            SendKey(Held[i], false);
    Sync();
}

void DialogDriver::Press(const std::vector<KeyPress> &Keys)
{
    /* One after another, the loop caught up once at the end: a key that
       opens a menu runs the menu's loop until the menu closes, so the
       keys for it must be in the queue already. */
    ++nWaiting;
    for (const KeyPress &Key : Keys)
        Press(Key.wKey, Key.Modifiers);
    --nWaiting;
    Sync();
}

void DialogDriver::Type(const char *lpText)
{
    for (; *lpText; ++lpText) {
        const SHORT Scan = VkKeyScanA(*lpText);
        Press(LOBYTE(Scan), (HIBYTE(Scan) & 1) ? SHIFT : NO_MODIFIER);
    }
}

bool DialogDriver::PasteUnits(const std::u16string &Units)
{
    if (!OpenClipboard(GetActiveWindow()))
        return false;
    EmptyClipboard();
    const size_t nBytes = (Units.size() + 1) * sizeof(char16_t);
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    bool bPut = false;
    if (hText) {
        CopyMemory(GlobalLock(hText), Units.c_str(), nBytes);
        GlobalUnlock(hText);
        bPut = SetClipboardData(CF_UNICODETEXT, hText) != nullptr;
        if (!bPut)
            GlobalFree(hText);
    }
    CloseClipboard();
    if (bPut)
        Press('V', CONTROL);
    return bPut;
}

void DialogDriver::Click(HWND hWnd)
{
    ::Click(hWnd);
    Sync();
}


void DialogDriver::ClickScrollArrow(HWND hBar, bool bUp)
{
    ::ClickScrollArrow(hBar, bUp);
    Sync();
}

void DialogDriver::ClickMenuTitle(HWND hDlg, int nTitle)
{
    /* The click opens the menu's loop; the keys after it go with it. */
    RECT Title;
    if (GetMenuItemRect(hDlg, GetMenu(hDlg), nTitle, &Title))
        ClickAt(POINT{(Title.left + Title.right) / 2, (Title.top + Title.bottom) / 2});
}

namespace {

bool OursInFront()
{
    HWND hFront = GetForegroundWindow();
    return hFront && GetWindowThreadProcessId(hFront, nullptr) == GetCurrentThreadId();
}

/* An action asked for while no window of ours was in front, where input
   would go nowhere: run once the modal loop's window is. */
std::vector<std::function<void()>> Deferred;

void CALLBACK RunDeferred(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    if (!OursInFront() || Deferred.empty() || !lpDriver)
        return;
    KillTimer(nullptr, nTimer);
    std::function<void()> Action = std::move(Deferred.front());
    Deferred.erase(Deferred.begin());
    lpDriver->RunWaiting(Action);
}

} // namespace

void DialogDriver::RunWaiting(const std::function<void()> &Action)
{
    ++nWaiting;
    Action();
    --nWaiting;
}

void DialogDriver::WhenWaiting(std::function<void()> Action)
{
    if (!OursInFront()) {
        Deferred.push_back(std::move(Action));
        SetTimer(nullptr, 0, 50, RunDeferred);
        return;
    }
    Pending.push_back(std::move(Action));
    SendMarker();
}

void DialogDriver::SendMarker()
{
    SendKey(MARKER_KEY, true);
    SendKey(MARKER_KEY, false);
}

void DialogDriver::Sync()
{
    if (nWaiting) {
        /* A modal loop below takes this input once the action returns;
           the menu is looked at when a later action runs. */
        return;
    }
    Pump();
}

void DialogDriver::MarkerTaken()
{
    if (getenv("CONFORMANCE_TRACE"))
        fprintf(stderr, "marker: %zu pending, front %s, waiting %d\n", Pending.size(), Pending.empty() ? "-" : Pending.front() ? "action" : "sync", nWaiting);
    if (Pending.empty())
        return;
    std::function<void()> Action = std::move(Pending.front());
    Pending.erase(Pending.begin());
    MenuPath = MenuAsOpen();
    if (Action) {
        RunWaiting(Action);
        return;
    }
    /* The test looks at the menu now, and every walk starts closed: any
       menu still open ends, the system menu's too. */
    EndMenu();
    bCaughtUp = true;
}

bool DialogDriver::Pump()
{
    if (nWaiting)
        return true;
    bCaughtUp = false;
    Pending.push_back(nullptr);
    SendMarker();
    const ULONGLONG Deadline = GetTickCount64() + STEP_TIMEOUT_MS;
    while (!bCaughtUp) {
        MSG Msg;
        if (GetTickCount64() >= Deadline) {
            if (getenv("CONFORMANCE_TRACE"))
                fprintf(stderr, "pump: timed out with input\n");
            return false;
        }
        if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
            if (GetTickCount64() >= Deadline) {
                if (getenv("CONFORMANCE_TRACE"))
                    fprintf(stderr, "pump: timed out; foreground %p active %p focus %p\n", (void *)GetForegroundWindow(), (void *)GetActiveWindow(), (void *)GetFocus());
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (Msg.message == WM_QUIT) {
            nQuit = static_cast<int>(Msg.wParam);
            continue;
        }
        HWND hFor = Msg.hwnd ? GetAncestor(Msg.hwnd, GA_ROOT) : nullptr;
        if (!hFor || !IsDialogMessageA(hFor, &Msg)) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
    }
    return true;
}
