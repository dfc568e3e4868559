// messages.cpp: the message queue, sending and dispatching, and the dialog manager's default handling of messages.
#include "ansi.h"
#include "layer.h"

#include <deque>

namespace win16 {

namespace {

struct QueuedMessage {
    MSG Msg;
    std::uint32_t Token = 0;
    KeyState Keys;
    char Character = 0; /* what a key message types, in ANSI */
};

/* How many recent keys are kept for handing back to their controls. */
constexpr size_t KEPT_KEYS = 256;

struct KeptKey {
    std::uint32_t Token = 0;
    KeyInput Key;
};

struct QueueState {
    std::deque<QueuedMessage> Posted;
    std::deque<KeptKey> Keys;
    std::uint32_t nNextToken = 1;
    bool bQuit = false;
    int nQuitCode = 0;
    /* The message last taken from the queue, for key state and tokens. */
    QueuedMessage Last;
};

QueueState &Queue()
{
    static QueueState *lpQueue = new QueueState;
    return *lpQueue;
}

DWORD Now() { return static_cast<DWORD>(ClockMs()); }

bool IsKeyMessage(UINT uMsg) { return uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_CHAR; }

bool IsSystemKeyMessage(UINT uMsg) { return uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP || uMsg == WM_SYSCHAR; }

bool SameMessage(const MSG &a, const MSG &b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam && a.time == b.time;
}

bool Matches(const MSG &Msg, HWND hWnd, UINT wMin, UINT wMax)
{
    if (hWnd && !IsWindowOrChild(Msg.hwnd, hWnd))
        return false;
    return (wMin == 0 && wMax == 0) || (Msg.message >= wMin && Msg.message <= wMax);
}

void Post(const QueuedMessage &Entry)
{
    Queue().Posted.push_back(Entry);
    if (Backend *lpBackend = CurrentBackend())
        lpBackend->WakeUp();
}

/* Takes the first matching message, or the quit message once nothing else
   matches; false when there is neither. */
bool Take(LPMSG lpMsg, HWND hWnd, UINT wMin, UINT wMax, bool bRemove)
{
    QueueState &Q = Queue();
    for (auto It = Q.Posted.begin(); It != Q.Posted.end(); ++It) {
        if (!Matches(It->Msg, hWnd, wMin, wMax))
            continue;
        QueuedMessage Entry = *It;
        if (bRemove) {
            Q.Posted.erase(It);
            Q.Last = Entry;
        }
        *lpMsg = Entry.Msg;
        return true;
    }
    if (Q.bQuit) {
        MSG Quit{};
        Quit.message = WM_QUIT;
        Quit.wParam = static_cast<WPARAM>(Q.nQuitCode);
        Quit.time = Now();
        if (bRemove) {
            Q.bQuit = false;
            Q.Last = QueuedMessage();
            Q.Last.Msg = Quit;
        }
        *lpMsg = Quit;
        return true;
    }
    return false;
}

/* What a dialog does with a message its procedure left alone. */
LRESULT DefaultDialogProcessing(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            return SendToWindow(hDlg, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(hDlg, SW_MINIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hDlg, SW_RESTORE);
            return 0;
        }
        return 0;
    case WM_CLOSE:
        /* A dialog closes the way its Cancel would. */
        PostMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hDlg, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_SYSKEYDOWN:
        return DefaultSystemKey(hDlg, wParam, lParam);
    }
    return 0;
}

LRESULT DialogWindowProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WindowObject *lpDlg = FindDialog(hDlg);
    if (!lpDlg)
        return 0;
    BOOL bHandled = CallDialogProc(lpDlg->Proc, hDlg, uMsg, wParam, lParam);
    if (bHandled || uMsg == WM_INITDIALOG || !FindDialog(hDlg))
        return bHandled;
    return DefaultDialogProcessing(hDlg, uMsg, wParam, lParam);
}

/* The backend's key behind a key message, when it is the one last taken
   from the queue and still kept. */
const KeyInput *KeyBehind(const MSG &Msg)
{
    const QueueState &Q = Queue();
    if (!Q.Last.Token || !SameMessage(Msg, Q.Last.Msg))
        return nullptr;
    for (const KeptKey &Kept : Q.Keys)
        if (Kept.Token == Q.Last.Token)
            return &Kept.Key;
    return nullptr;
}

std::uint32_t KeepKey(const KeyInput &Key)
{
    QueueState &Q = Queue();
    const std::uint32_t Token = Q.nNextToken++;
    if (Q.nNextToken == 0)
        Q.nNextToken = 1;
    Q.Keys.push_back({Token, Key});
    if (Q.Keys.size() > KEPT_KEYS)
        Q.Keys.pop_front();
    return Token;
}

/* A key message's default handling by its control: the key the backend
   reported (lpKey), or else the key or character the message describes. */
void HandToControl(const MSG &Msg, const KeyInput *lpKey)
{
    Backend *lpBackend = CurrentBackend();
    if (!lpBackend)
        return;
    if (lpKey) {
        /* A key's own event typed its character already; the WM_CHAR
           TranslateMessage made from it has nothing left to do. */
        if (Msg.message != WM_CHAR)
            lpBackend->DeliverKey(Msg.hwnd, *lpKey);
        return;
    }
    KeyInput Made;
    if (Msg.message == WM_CHAR) {
        const char Ansi[2] = {static_cast<char>(Msg.wParam), 0};
        Made.Text = AnsiToUtf8(Ansi);
    } else {
        Made.bDown = Msg.message == WM_KEYDOWN;
        Made.VirtualKey = static_cast<WORD>(Msg.wParam);
    }
    lpBackend->DeliverKey(Msg.hwnd, Made);
}

} // namespace

bool IsWindowOrChild(HWND hWnd, HWND hAncestor)
{
    if (hWnd == hAncestor)
        return true;
    WindowObject *lpWnd = FindWindow(hWnd);
    return lpWnd && lpWnd->Parent == hAncestor;
}

LRESULT SendToWindow(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    WindowObject *lpWnd = FindWindow(hWnd);
    if (!lpWnd)
        return 0;
    if (lpWnd->Control == ControlKind::Dialog)
        return DialogWindowProc(hWnd, uMsg, wParam, lParam);
    /* A control passes system keys on to its dialog, as a window hands
       them to its top-level window for menus and closing. */
    if (IsSystemKeyMessage(uMsg))
        return DefaultDialogProcessing(lpWnd->Parent, uMsg, wParam, lParam);
    if (IsKeyMessage(uMsg)) {
        /* A message sent, not taken from the queue: the program made it. */
        HandToControl(MSG{hWnd, uMsg, wParam, lParam, Now(), {}}, nullptr);
    }
    return 0;
}

void Notify(HWND hCtl, WORD wCode)
{
    WindowObject *lpCtl = FindWindow(hCtl);
    if (lpCtl && lpCtl->Parent)
        SendToWindow(lpCtl->Parent, WM_COMMAND, lpCtl->Id, MAKELPARAM(hCtl, wCode));
}

KeyState CurrentKeyState() { return Queue().Last.Keys; }

/* For the end of a run: nothing posted is left for the next. */
void EmptyQueue() { Queue() = QueueState(); }

void WaitForInputOrRepeat(Backend &OnBackend)
{
    OnBackend.WaitForInput(MsUntilScrollRepeat());
    RunDueScrollRepeat();
}

void OnKey(HWND hTarget, const KeyInput &Key)
{
    /* Alt makes a system key, unless Control is down too (AltGr). F10 is
       a system key of its own. */
    bool bSystem = (Key.bAlt && !Key.bControl) || Key.VirtualKey == VK_F10;
    QueuedMessage Entry;
    Entry.Msg.hwnd = hTarget;
    Entry.Msg.message = bSystem ? (Key.bDown ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (Key.bDown ? WM_KEYDOWN : WM_KEYUP);
    Entry.Msg.wParam = Key.VirtualKey;
    Entry.Msg.lParam = 1 | (Key.bAlt ? 1L << 29 : 0) | (Key.bRepeat || !Key.bDown ? 1L << 30 : 0) | (Key.bDown ? 0 : 1L << 31);
    Entry.Msg.time = Now();
    Entry.Token = KeepKey(Key);
    Entry.Keys = {Key.bShift, Key.bControl, Key.bAlt};
    std::string Ansi = Utf8ToAnsi(Key.Text);
    Entry.Character = Ansi.size() == 1 ? Ansi[0] : 0;
    Post(Entry);
}

/* A control acts only while it and its dialog are enabled: a dialog's
   owner under a modal one refuses clicks, steps and menu commands from any
   source, an assistive tool's included. */
bool TakesAction(HWND hCtl)
{
    WindowObject *lpCtl = FindWindow(hCtl);
    WindowObject *lpDlg = lpCtl ? FindDialog(lpCtl->Parent) : nullptr;
    return lpCtl && lpDlg && lpCtl->bEnabled && lpDlg->bEnabled;
}

void OnButtonClicked(HWND hButton)
{
    if (TakesAction(hButton))
        Notify(hButton, BN_CLICKED);
}

void OnEditChanged(HWND hEdit) { Notify(hEdit, EN_CHANGE); }

void OnEditFocus(HWND hEdit, bool bGained) { Notify(hEdit, bGained ? EN_SETFOCUS : EN_KILLFOCUS); }

void OnMenuCommand(HWND hDlg, WORD wId)
{
    WindowObject *lpDlg = FindDialog(hDlg);
    if (lpDlg && lpDlg->bEnabled)
        PostMessage(hDlg, WM_COMMAND, wId, 0);
}

void OnCloseRequested(HWND hDlg)
{
    /* A disabled window, such as the owner of a modal dialog, cannot be
       closed from its system menu. */
    WindowObject *lpDlg = FindDialog(hDlg);
    if (lpDlg && lpDlg->bEnabled)
        SendToWindow(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace win16

using namespace win16;

BOOL WINAPI PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    RunDueScrollRepeat();
    return Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0);
}

BOOL WINAPI GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
        return FALSE;
    while (!Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
        Backend *lpBackend = CurrentBackend();
        if (!lpBackend)
            return FALSE;
        WaitForInputOrRepeat(*lpBackend);
    }
    return lpMsg->message != WM_QUIT;
}

BOOL WINAPI PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !FindWindow(hWnd))
        return FALSE;
    QueuedMessage Entry;
    Entry.Msg = MSG{hWnd, uMsg, wParam, lParam, Now(), {}};
    Post(Entry);
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    QueueState &Q = Queue();
    Q.bQuit = true;
    Q.nQuitCode = nExitCode;
    if (Backend *lpBackend = CurrentBackend())
        lpBackend->WakeUp();
}

LRESULT WINAPI SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) { return SendToWindow(hWnd, uMsg, wParam, lParam); }

BOOL WINAPI TranslateMessage(const MSG FAR *lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    const QueuedMessage &Last = Queue().Last;
    if (!SameMessage(*lpMsg, Last.Msg) || !Last.Character)
        return FALSE;
    QueuedMessage Entry = Last;
    Entry.Msg.message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    Entry.Msg.wParam = static_cast<unsigned char>(Last.Character);
    Post(Entry);
    return TRUE;
}

LONG WINAPI DispatchMessage(const MSG FAR *lpMsg)
{
    if (!lpMsg)
        return 0;
    WindowObject *lpWnd = FindWindow(lpMsg->hwnd);
    if (!lpWnd)
        return 0;
    if (lpWnd->Control != ControlKind::Dialog && IsKeyMessage(lpMsg->message)) {
        HandToControl(*lpMsg, KeyBehind(*lpMsg));
        return 0;
    }
    return SendToWindow(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
