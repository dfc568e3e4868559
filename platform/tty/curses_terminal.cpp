// curses_terminal.cpp: ncurses set-up and restoring however the process ends, cells to wide characters with attributes, and the wait for input.
#include "curses_terminal.h"

#include "curses_shared.h"

#include <curses.h>
#include <term.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace win16 {

/* A terminfo string without its padding ($<5>), or empty. */
std::string Capability(const char *lpName)
{
    const char *lpValue = tigetstr(const_cast<char *>(lpName));
    if (!lpValue || lpValue == reinterpret_cast<char *>(-1))
        return std::string();
    std::string Value;
    for (const char *p = lpValue; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>')
                ++p;
            if (!*p)
                break;
            continue;
        }
        Value += *p;
    }
    return Value;
}

namespace {

/* What the self-pipe carries besides signal numbers. */
constexpr unsigned char WAKE_BYTE = 0xFF;

/* Signals that end a process and may come at any time: the loop gives the
   terminal back, then the process ends as the signal would have ended it. */
const int RESTORING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT};
/* Signals of a fault, raised by the very instruction that failed: there is
   no loop to return to, so the handler gives the terminal back itself, with
   system calls only, and ends the process as the signal would. */
const int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

CursesTerminal *lpRestoreAtExit;
int nSignalPipe = -1;
struct sigaction PreviousActions[std::size(RESTORING_SIGNALS)];
struct sigaction PreviousFaultActions[std::size(FAULT_SIGNALS)];
struct sigaction PreviousResize, PreviousSuspend;
bool bHandlersInstalled = false;

/* What a fault handler writes and sets to give the terminal back. */
char szEmergencyReset[256];
size_t nEmergencyResetLength = 0;
int nEmergencyOutput = -1, nEmergencyInput = -1;
termios EmergencyModes;
bool bEmergencyModesSaved = false;

void RestoreAtExit()
{
    if (lpRestoreAtExit)
        lpRestoreAtExit->Restore();
}

/* Only the signal's number goes through the pipe; the loop acts on it. */
void OnSignal(int nSignal)
{
    int nSaved = errno;
    unsigned char Byte = static_cast<unsigned char>(nSignal);
    if (nSignalPipe >= 0)
        (void)!write(nSignalPipe, &Byte, 1);
    errno = nSaved;
}

void OnFault(int nSignal)
{
    if (nEmergencyOutput >= 0)
        (void)!write(nEmergencyOutput, szEmergencyReset, nEmergencyResetLength);
    if (bEmergencyModesSaved)
        tcsetattr(nEmergencyInput, TCSANOW, &EmergencyModes);
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

/* NO_COLOR set and not empty asks every program for no colour: the looks
   are then the attributes alone. */
bool ColourRefused()
{
    const char *lpNoColour = std::getenv("NO_COLOR");
    return lpNoColour && *lpNoColour;
}

/* A dialog is drawn cell by cell: a terminal that cannot place the cursor
   (TERM=dumb) would show it as one garbled line. Asked of its description
   alone, before anything is written to it. */
bool CanPlaceCursor(const char *lpType, int nOutput)
{
    TERMINAL *lpPrevious = cur_term;
    int nError = 0;
    if (setupterm(lpType, nOutput, &nError) != OK)
        return false;
    const bool bCan = !Capability("cup").empty();
    del_curterm(cur_term);
    set_curterm(lpPrevious);
    return bCan;
}

/* Box drawing and the few other symbols drawn, as the terminal's own line
   characters where the locale cannot show them. */
const cchar_t *AlternateOf(char32_t Ch)
{
    switch (Ch) {
    case U'\u250C':
    case U'\u2554':
        return WACS_ULCORNER;
    case U'\u2510':
    case U'\u2557':
        return WACS_URCORNER;
    case U'\u2514':
    case U'\u255A':
        return WACS_LLCORNER;
    case U'\u2518':
    case U'\u255D':
        return WACS_LRCORNER;
    case U'\u2500':
    case U'\u2550':
        return WACS_HLINE;
    case U'\u2502':
    case U'\u2551':
        return WACS_VLINE;
    case U'\u251C':
    case U'\u255F':
        return WACS_LTEE;
    case U'\u2524':
    case U'\u2562':
        return WACS_RTEE;
    case U'\u25B2':
        return WACS_UARROW;
    case U'\u25BC':
        return WACS_DARROW;
    case U'\u25C0':
        return WACS_LARROW;
    case U'\u25B6':
        return WACS_RARROW;
    case U'\u2588':
    case U'\u2580':
    case U'\u2584':
        return WACS_BLOCK;
    case U'\u2591':
        return WACS_CKBOARD;
    }
    return nullptr;
}

attr_t AttributesOf(CellStyle Style)
{
    switch (Style) {
    case CellStyle::ActiveCaption:
    case CellStyle::FocusedButton:
        return A_REVERSE | A_BOLD;
    case CellStyle::MenuSelected:
    case CellStyle::Selection:
    case CellStyle::Pressed:
    case CellStyle::Arrow:
        return A_REVERSE;
    case CellStyle::MenuDisabled:
    case CellStyle::Disabled:
        return A_DIM;
    case CellStyle::Field:
        return A_UNDERLINE;
    case CellStyle::Notice:
        return A_BOLD;
    default:
        return A_NORMAL;
    }
}

} // namespace

CursesTerminal::CursesTerminal(FILE *In, FILE *Out, const char *lpType)
{
    nInput = fileno(In);
    nOutput = fileno(Out);
    bModesSaved = tcgetattr(nInput, &SavedModes) == 0;
    if (!CanPlaceCursor(lpType, nOutput))
        return;
    lpScreen = newterm(lpType, Out, In);
    if (!lpScreen)
        return;
    set_term(lpScreen);
    bUtf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    set_escdelay(ESCAPE_DELAY_MS);
    /* Raw input: the keys that would signal (Control+C, \\ and Z) come as
       bytes and signal from here, so that a pasted control character stays
       text and cannot end the program. */
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    if (has_colors() && !ColourRefused()) {
        start_color();
        use_default_colors();
        bColours = true;
    }
    curs_set(0);
    StartMouse();
    StartBracketedPaste();
    if (pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        WakePipe[0] = WakePipe[1] = -1;
}

/* A sequence ncurses does not send itself, written straight to the
   terminal while ncurses has nothing of its own waiting. */
void CursesTerminal::WriteRaw(const std::string &Sequence)
{
    if (Sequence.empty() || nOutput < 0)
        return;
    for (size_t nDone = 0; nDone < Sequence.size();) {
        ssize_t nWritten = write(nOutput, Sequence.data() + nDone, Sequence.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return;
        nDone += static_cast<size_t>(nWritten);
    }
}

CursesTerminal::~CursesTerminal()
{
    Restore();
    if (lpRestoreAtExit == this)
        lpRestoreAtExit = nullptr;
    if (lpScreen)
        delscreen(lpScreen);
    for (int &nEnd : WakePipe)
        if (nEnd >= 0)
            close(nEnd);
}

void CursesTerminal::Restore()
{
    if (!lpScreen || bRestored)
        return;
    bRestored = true;
    set_term(lpScreen);
    curs_set(1);
    endwin();
    WriteRaw(MouseOff);
    WriteRaw(PasteOff);
    if (bHandlersInstalled && lpRestoreAtExit == this) {
        for (size_t i = 0; i < std::size(RESTORING_SIGNALS); ++i)
            sigaction(RESTORING_SIGNALS[i], &PreviousActions[i], nullptr);
        for (size_t i = 0; i < std::size(FAULT_SIGNALS); ++i)
            sigaction(FAULT_SIGNALS[i], &PreviousFaultActions[i], nullptr);
        sigaction(SIGWINCH, &PreviousResize, nullptr);
        sigaction(SIGTSTP, &PreviousSuspend, nullptr);
        bHandlersInstalled = false;
        nSignalPipe = -1;
        nEmergencyOutput = -1;
    }
}

void CursesTerminal::RestoreOnExit()
{
    if (!lpScreen || bRestored)
        return;
    static bool bRegistered = false;
    if (!bRegistered) {
        std::atexit(RestoreAtExit);
        bRegistered = true;
    }
    lpRestoreAtExit = this;
    nSignalPipe = WakePipe[1];
    PrepareEmergencyReset();
    struct sigaction Action {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    for (size_t i = 0; i < std::size(RESTORING_SIGNALS); ++i)
        sigaction(RESTORING_SIGNALS[i], &Action, &PreviousActions[i]);
    sigaction(SIGWINCH, &Action, &PreviousResize);
    /* A stop is taken in the loop, unless the process was started to
       ignore it. */
    sigaction(SIGTSTP, &Action, &PreviousSuspend);
    if (PreviousSuspend.sa_handler == SIG_IGN)
        sigaction(SIGTSTP, &PreviousSuspend, nullptr);
    struct sigaction Fault {};
    Fault.sa_handler = OnFault;
    Fault.sa_flags = SA_ONSTACK;
    sigemptyset(&Fault.sa_mask);
    for (size_t i = 0; i < std::size(FAULT_SIGNALS); ++i)
        sigaction(FAULT_SIGNALS[i], &Fault, &PreviousFaultActions[i]);
    bHandlersInstalled = true;
}

/* What endwin would write, worked out now, for a handler that cannot call
   it: mouse reports and paste marks off, keypad mode off, the cursor
   shown, plain colours, the normal screen back. A stack of its own lets the
   handler run when the fault was a stack overflow. */
void CursesTerminal::PrepareEmergencyReset()
{
    std::string Reset = MouseOff;
    Reset += PasteOff + Capability("rmkx") + Capability("cnorm") + Capability("sgr0") + Capability("op") +
             Capability("rmcup");
    nEmergencyResetLength = std::min(Reset.size(), sizeof szEmergencyReset);
    std::memcpy(szEmergencyReset, Reset.data(), nEmergencyResetLength);
    nEmergencyOutput = nOutput;
    nEmergencyInput = nInput;
    EmergencyModes = SavedModes;
    bEmergencyModesSaved = bModesSaved;
    static std::vector<char> AlternateStack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t Stack{};
    Stack.ss_sp = AlternateStack.data();
    Stack.ss_size = AlternateStack.size();
    sigaltstack(&Stack, nullptr);
}

int CursesTerminal::Rows() { return lpScreen ? LINES : 0; }

int CursesTerminal::Cols() { return lpScreen ? COLS : 0; }

short CursesTerminal::PairOf(int nForeground, int nBackground)
{
    auto Key = std::make_pair(nForeground, nBackground);
    auto It = Pairs.find(Key);
    if (It != Pairs.end())
        return It->second;
    short nPair = static_cast<short>(Pairs.size() + 1);
    if (nPair >= COLOR_PAIRS)
        return 0;
    init_pair(nPair, static_cast<short>(nForeground), static_cast<short>(nBackground));
    Pairs[Key] = nPair;
    return nPair;
}

void CursesTerminal::Present(const Canvas &Screen)
{
    if (!lpScreen || bRestored)
        return;
    for (int Row = 0; Row < Screen.Rows() && Row < LINES; ++Row)
        for (int Col = 0; Col < Screen.Cols() && Col < COLS; ++Col) {
            const Cell &C = *Screen.At(Row, Col);
            attr_t Attributes = AttributesOf(C.Style);
            short nPair = 0;
            if (C.Style == CellStyle::Picture && bColours) {
                int nFore = C.Foreground == COLOUR_NONE ? -1 : C.Foreground;
                int nBack = C.Background == COLOUR_NONE ? -1 : C.Background;
                nPair = PairOf(nFore, nBack);
            } else if (C.Style == CellStyle::Field && bColours) {
                nPair = PairOf(COLOR_BLACK, COLOR_CYAN);
                Attributes = A_NORMAL;
            }
            const cchar_t *lpAlternate = C.Ch >= 0x80 && !bUtf8 ? AlternateOf(C.Ch) : nullptr;
            cchar_t Out;
            if (lpAlternate) {
                wchar_t Chars[CCHARW_MAX + 1] = {};
                attr_t Alternate = 0;
                short nIgnored = 0;
                getcchar(lpAlternate, Chars, &Alternate, &nIgnored, nullptr);
                setcchar(&Out, Chars, Alternate | Attributes, nPair, nullptr);
            } else {
                /* A character of other than one cell would shift the rest of the row. */
                const bool bOneCell = C.Ch < 0x80 || (bUtf8 && wcwidth(static_cast<wchar_t>(C.Ch)) == 1);
                wchar_t Chars[2] = {static_cast<wchar_t>(bOneCell ? C.Ch : U'?'), 0};
                setcchar(&Out, Chars, Attributes, nPair, nullptr);
            }
            mvadd_wch(Row, Col, &Out);
        }
    if (Screen.Cursor.bVisible) {
        move(Screen.Cursor.Row, Screen.Cursor.Col);
        curs_set(1);
    } else
        curs_set(0);
    refresh();
}

void CursesTerminal::Wake()
{
    unsigned char Byte = WAKE_BYTE;
    if (WakePipe[1] >= 0)
        (void)!write(WakePipe[1], &Byte, 1);
}

/* The terminal's size measured anew, and reported as a resize. */
void CursesTerminal::Remeasure(WaitResult &Result)
{
    struct winsize Size {};
    if (ioctl(nOutput, TIOCGWINSZ, &Size) == 0 && Size.ws_row > 0 && Size.ws_col > 0)
        resizeterm(Size.ws_row, Size.ws_col);
    TermEvent Resized;
    Resized.What = TermEvent::Kind::Resize;
    Result.Events.push_back(Resized);
}

/* Stopped (Ctrl+Z, or SIGTSTP from elsewhere), the process gives the
   terminal back as at its end, mouse reports and paste marks included,
   for the shell to use; continued, it takes it over again and reports a
   resize, so that the screen is measured and drawn afresh. */
void CursesTerminal::Suspend(WaitResult &Result)
{
    endwin();
    WriteRaw(MouseOff);
    WriteRaw(PasteOff);
    struct sigaction Stop {}, Ours {};
    Stop.sa_handler = SIG_DFL;
    sigemptyset(&Stop.sa_mask);
    sigaction(SIGTSTP, &Stop, &Ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &Ours, nullptr);
    refresh();
    WriteRaw(MouseOn);
    WriteRaw(PasteOn);
    Remeasure(Result);
}

/* Wake-ups are dropped; a resize is measured; a stop gives the terminal
   back until continued; a signal that ends the process gives the terminal
   back first, then ends it as the signal would. */
void CursesTerminal::TakeSignals(WaitResult &Result)
{
    unsigned char Bytes[64];
    ssize_t nRead;
    while (WakePipe[0] >= 0 && (nRead = read(WakePipe[0], Bytes, sizeof Bytes)) > 0)
        for (ssize_t i = 0; i < nRead; ++i) {
            int nSignal = Bytes[i];
            if (nSignal == WAKE_BYTE)
                continue;
            if (nSignal == SIGWINCH) {
                Remeasure(Result);
                continue;
            }
            if (nSignal == SIGTSTP) {
                Suspend(Result);
                continue;
            }
            Restore();
            signal(nSignal, SIG_DFL);
            raise(nSignal);
            _exit(128 + nSignal);
        }
}

/* The terminal has gone when it reports a hang-up or an error, or when
   its input is readable yet holds nothing (or cannot say how much): a read
   would give end of file or an error, and would for ever. */
bool CursesTerminal::InputHasEnded(const pollfd &Watched) const
{
    if (Watched.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    int nWaiting = 0;
    return (Watched.revents & POLLIN) && (ioctl(nInput, FIONREAD, &nWaiting) != 0 || nWaiting == 0);
}

/* Ends the process as a hang-up would, the terminal given back first (as
   far as a terminal that has gone can take it). */
void CursesTerminal::HangUp()
{
    Restore();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    _exit(128 + SIGHUP);
}

WaitResult CursesTerminal::Wait(int nTimeoutMs)
{
    WaitResult Result;
    if (!lpScreen || bRestored) {
        Result.bTimedOut = true;
        return Result;
    }
    /* ncurses may hold keys it read earlier: those come first. */
    ReadInput(Result);
    if (!Result.Events.empty())
        return Result;
    pollfd Watched[2] = {{nInput, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    int nReady = poll(Watched, WakePipe[0] >= 0 ? 2 : 1, nTimeoutMs);
    if (nReady == 0) {
        Result.bTimedOut = true;
        return Result;
    }
    TakeSignals(Result);
    if (nReady > 0 && InputHasEnded(Watched[0]))
        HangUp();
    ReadInput(Result);
    return Result;
}

} // namespace win16
