// curses_terminal.cpp: ncurses set-up and restoring, cells to wide characters with attributes, keys and mouse to TermEvents.
#include "curses_terminal.h"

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
#include <optional>
#include <string>
#include <vector>

namespace win16 {

namespace {

/* How long an Escape waits for the rest of a key's sequence, in ms: long
   enough for Alt+key over SSH, short enough not to be felt. */
constexpr int ESCAPE_DELAY_MS = 25;

/* What the self-pipe carries besides signal numbers. */
constexpr unsigned char WAKE_BYTE = 0xFF;

/* The most input events one Wait returns: a flood (a paste into a terminal
   without bracketed paste) stays in the terminal's buffers, not in memory. */
constexpr size_t MAX_EVENTS_PER_WAIT = 256;

/* How much of a bracketed paste is kept: more than any field takes. */
constexpr size_t MAX_PASTE_KEPT = 4096;

/* The key codes the terminal's paste brackets and the start of a mouse
   report are read as. */
constexpr int KEY_PASTE_START = KEY_MAX + 1;
constexpr int KEY_PASTE_END = KEY_MAX + 2;
constexpr int KEY_MOUSE_REPORT = KEY_MAX + 3;

/* The longest mouse report read (SGR: three numbers of a few digits). */
constexpr int MAX_REPORT_CHARS = 32;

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
struct sigaction PreviousResize;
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

/* The virtual key of a typed character, as a US keyboard has it; 0 for a
   character no key of it types. */
WORD VirtualKeyOfChar(char32_t Ch, bool &bShift)
{
    if (Ch >= U'a' && Ch <= U'z')
        return static_cast<WORD>(Ch - U'a' + 'A');
    if (Ch >= U'A' && Ch <= U'Z') {
        bShift = true;
        return static_cast<WORD>(Ch);
    }
    if (Ch >= U'0' && Ch <= U'9')
        return static_cast<WORD>(Ch);
    if (Ch == U' ')
        return VK_SPACE;
    /* The punctuation keys, unshifted and shifted. */
    static const struct {
        char Plain, Shifted;
        WORD VirtualKey;
    } Keys[] = {
        {'`', '~', 0xC0}, {'-', '_', 0xBD}, {'=', '+', 0xBB}, {'[', '{', 0xDB}, {']', '}', VK_OEM_6},
        {'\\', '|', VK_OEM_5}, {';', ':', 0xBA}, {'\'', '"', 0xDE}, {',', '<', 0xBC}, {'.', '>', 0xBE},
        {'/', '?', 0xBF}, {'1', '!', '1'}, {'2', '@', '2'}, {'3', '#', '3'}, {'4', '$', '4'}, {'5', '%', '5'},
        {'6', '^', '6'}, {'7', '&', '7'}, {'8', '*', '8'}, {'9', '(', '9'}, {'0', ')', '0'},
    };
    for (const auto &Key : Keys) {
        if (Ch == static_cast<char32_t>(Key.Plain))
            return Key.VirtualKey;
        if (Ch == static_cast<char32_t>(Key.Shifted)) {
            bShift = true;
            return Key.VirtualKey;
        }
    }
    return 0;
}

/* A character read: the control keys by their codes, the rest as typed. */
TermEvent CharacterEvent(wint_t Ch)
{
    switch (Ch) {
    case 9:
        return KeyEvent(VK_TAB);
    case 10:
    case 13:
        return KeyEvent(VK_RETURN);
    case 8:
    case 127:
        return KeyEvent(VK_BACK);
    case 27:
        return KeyEvent(VK_ESCAPE);
    /* The other control codes are Control with a key, as a US keyboard
       types them: Control+Space (or @), \, ], ^ and _. */
    case 0:
        return KeyEvent(VK_SPACE, false, true);
    case 28:
        return KeyEvent(VK_OEM_5, false, true);
    case 29:
        return KeyEvent(VK_OEM_6, false, true);
    case 30:
        return KeyEvent('6', true, true);
    case 31:
        return KeyEvent(0xBD, true, true);
    }
    if (Ch >= 1 && Ch <= 26)
        return KeyEvent(static_cast<WORD>('A' + Ch - 1), false, true);
    TermEvent Event;
    Event.Char = static_cast<char32_t>(Ch);
    Event.VirtualKey = VirtualKeyOfChar(Event.Char, Event.bShift);
    return Event;
}

/* A key ncurses decoded from its sequence; false for one of no use here.
   Function keys beyond 12 are how terminals of the xterm kind report F1 to
   F12 with Shift (13-24), Control (25-36) and Alt (49-60). */
bool KeyCodeEvent(int nCode, TermEvent &Event)
{
    struct Mapping {
        int nCode;
        WORD VirtualKey;
        bool bShift;
    };
    static const Mapping Keys[] = {
        {KEY_UP, VK_UP, false},         {KEY_DOWN, VK_DOWN, false},     {KEY_LEFT, VK_LEFT, false},
        {KEY_RIGHT, VK_RIGHT, false},   {KEY_HOME, VK_HOME, false},     {KEY_END, VK_END, false},
        {KEY_FIND, VK_HOME, false},     {KEY_SELECT, VK_END, false},    {KEY_A1, VK_HOME, false},
        {KEY_C1, VK_END, false},        {KEY_DC, VK_DELETE, false},     {KEY_IC, VK_INSERT, false},
        {KEY_BACKSPACE, VK_BACK, false}, {KEY_ENTER, VK_RETURN, false}, {KEY_BTAB, VK_TAB, true},
        {KEY_PPAGE, VK_PRIOR, false},   {KEY_NPAGE, VK_NEXT, false},    {KEY_SLEFT, VK_LEFT, true},
        {KEY_SRIGHT, VK_RIGHT, true},   {KEY_SHOME, VK_HOME, true},     {KEY_SEND, VK_END, true},
    };
    for (const Mapping &M : Keys)
        if (M.nCode == nCode) {
            Event = KeyEvent(M.VirtualKey, M.bShift);
            return true;
        }
    if (nCode >= KEY_F(1) && nCode <= KEY_F(60)) {
        int nNumber = nCode - KEY_F(0);
        int nGroup = (nNumber - 1) / 12, nKey = (nNumber - 1) % 12;
        if (nGroup == 3)
            return false;
        Event = KeyEvent(static_cast<WORD>(VK_F1 + nKey), nGroup == 1, nGroup == 2, nGroup == 4);
        return true;
    }
    return false;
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
    if (has_colors()) {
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

/* Mouse reports are read here, not by ncurses, which waits for the rest
   of a report that was cut short and takes the keys that follow as part
   of it. The terminal's description says how it reports: xterm's SGR form
   (ESC [ < b ; x ; y M or m) or the older X10 form (ESC [ M and three
   bytes). Only the left button counts. */
void CursesTerminal::StartMouse()
{
    const std::string Report = Capability("kmous");
    if (Report == "\x1b[<")
        Mouse = MouseForm::Sgr;
    else if (Report == "\x1b[M")
        Mouse = MouseForm::X10;
    else
        return;
    define_key(Report.c_str(), KEY_MOUSE_REPORT);
    const char *lpSwitch = tigetstr(const_cast<char *>("XM"));
    const bool bHasSwitch = lpSwitch && lpSwitch != reinterpret_cast<char *>(-1);
    const std::string On = bHasSwitch ? tiparm(lpSwitch, 1) : Mouse == MouseForm::Sgr ? "\x1b[?1006;1000h" : "\x1b[?1000h";
    MouseOff = bHasSwitch ? tiparm(lpSwitch, 0) : Mouse == MouseForm::Sgr ? "\x1b[?1006;1000l" : "\x1b[?1000l";
    WriteRaw(On);
}

/* The next character of a report, waiting as long as for the rest of an
   Escape sequence when it has not come yet; nullopt when it does not come. */
std::optional<wint_t> CursesTerminal::ReportChar()
{
    wint_t Ch = 0;
    if (wget_wch(stdscr, &Ch) == OK)
        return Ch;
    pollfd Input = {nInput, POLLIN, 0};
    if (poll(&Input, 1, ESCAPE_DELAY_MS) > 0 && wget_wch(stdscr, &Ch) == OK)
        return Ch;
    return std::nullopt;
}

/* A mouse report after its introducer: the left button going down or up
   on a cell of the screen gives an event; anything else, or a report cut
   short, gives none. */
void CursesTerminal::ReadMouseReport(WaitResult &Result)
{
    int nButton = 0, nCol = 0, nRow = 0;
    bool bDown = false;
    if (Mouse == MouseForm::Sgr) {
        int Numbers[3] = {0, 0, 0};
        int nField = 0;
        for (int nRead = 0;; ++nRead) {
            std::optional<wint_t> Ch = ReportChar();
            if (!Ch || nRead > MAX_REPORT_CHARS)
                return;
            if (*Ch >= L'0' && *Ch <= L'9') {
                Numbers[nField] = std::min(Numbers[nField] * 10 + static_cast<int>(*Ch - L'0'), 100000);
            } else if (*Ch == L';' && nField < 2) {
                ++nField;
            } else if ((*Ch == L'M' || *Ch == L'm') && nField == 2) {
                bDown = *Ch == L'M';
                break;
            } else {
                /* Not a report after all: what broke it is read again. */
                unget_wch(static_cast<wchar_t>(*Ch));
                return;
            }
        }
        nButton = Numbers[0];
        nCol = Numbers[1] - 1;
        nRow = Numbers[2] - 1;
        /* Motion and the wheel are not clicks. */
        if ((nButton & 0x63) != 0)
            return;
    } else {
        int Bytes[3];
        for (int &Byte : Bytes) {
            std::optional<wint_t> Ch = ReportChar();
            if (!Ch)
                return;
            Byte = static_cast<int>(*Ch) - 32;
        }
        nButton = Bytes[0];
        nCol = Bytes[1] - 1;
        nRow = Bytes[2] - 1;
        if ((nButton & 0x60) != 0)
            return;
        /* X10 reports a release without saying of which button. */
        if ((nButton & 3) == 3) {
            if (!bLeftDown)
                return;
            bDown = false;
        } else if ((nButton & 3) == 0) {
            bDown = true;
        } else {
            return;
        }
    }
    if (nRow < 0 || nRow >= LINES || nCol < 0 || nCol >= COLS)
        return;
    bLeftDown = bDown;
    TermEvent Click;
    Click.What = bDown ? TermEvent::Kind::MouseDown : TermEvent::Kind::MouseUp;
    Click.Row = nRow;
    Click.Col = nCol;
    Result.Events.push_back(Click);
}

/* Where the terminal can mark a paste (its terminfo says how), the paste
   arrives as one text instead of a key per character. */
void CursesTerminal::StartBracketedPaste()
{
    const std::string Start = Capability("PS"), End = Capability("PE");
    PasteOff = Capability("BD");
    const std::string On = Capability("BE");
    if (Start.empty() || End.empty() || On.empty() || PasteOff.empty()) {
        PasteOff.clear();
        return;
    }
    define_key(Start.c_str(), KEY_PASTE_START);
    define_key(End.c_str(), KEY_PASTE_END);
    WriteRaw(On);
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

/* Wake-ups are dropped; a resize is measured; a signal that ends the
   process gives the terminal back first, then ends it as the signal would. */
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
                struct winsize Size {};
                if (ioctl(nOutput, TIOCGWINSZ, &Size) == 0 && Size.ws_row > 0 && Size.ws_col > 0)
                    resizeterm(Size.ws_row, Size.ws_col);
                TermEvent Resized;
                Resized.What = TermEvent::Kind::Resize;
                Result.Events.push_back(Resized);
                continue;
            }
            Restore();
            signal(nSignal, SIG_DFL);
            raise(nSignal);
            _exit(128 + nSignal);
        }
}

/* The terminal's own interrupt, quit and suspend keys, as the terminal was
   set up when the program started (stty): their signals, as the terminal
   would have sent them. */
bool CursesTerminal::RaiseSignalOfKey(wint_t Ch)
{
    if (!bModesSaved || !(SavedModes.c_lflag & ISIG) || Ch == 0 || Ch > 0xFF)
        return false;
    const struct {
        int nIndex, nSignal;
    } Keys[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
    for (const auto &Key : Keys)
        if (SavedModes.c_cc[Key.nIndex] != _POSIX_VDISABLE && SavedModes.c_cc[Key.nIndex] == Ch) {
            raise(Key.nSignal);
            return true;
        }
    return false;
}

/* Inside a paste's brackets every character is text, Escape and line
   breaks included; only its start is kept. */
bool CursesTerminal::ReadPasted(int nKind, wint_t Ch, WaitResult &Result)
{
    if (nKind == KEY_CODE_YES && Ch == KEY_PASTE_END) {
        bInPaste = false;
        TermEvent Pasted;
        Pasted.What = TermEvent::Kind::Paste;
        Pasted.Text = std::move(PasteText);
        PasteText.clear();
        Result.Events.push_back(std::move(Pasted));
        return true;
    }
    if (nKind == OK && PasteText.size() < MAX_PASTE_KEPT)
        PasteText.push_back(static_cast<char32_t>(Ch));
    return false;
}

void CursesTerminal::ReadInput(WaitResult &Result)
{
    while (Result.Events.size() < MAX_EVENTS_PER_WAIT) {
        wint_t Ch = 0;
        int nKind = wget_wch(stdscr, &Ch);
        if (nKind == ERR)
            return;
        if (bInPaste) {
            ReadPasted(nKind, Ch, Result);
            continue;
        }
        /* What came after such a key waits: the signal is handled first. */
        if (nKind == OK && RaiseSignalOfKey(Ch))
            return;
        if (nKind == KEY_CODE_YES && Ch == KEY_PASTE_START) {
            bInPaste = true;
            continue;
        }
        bool bAlt = false;
        if (nKind == OK && Ch == 27) {
            /* Escape with something right behind it is Alt with that. */
            wint_t Next = 0;
            int nNext = wget_wch(stdscr, &Next);
            if (nNext != ERR) {
                bAlt = true;
                nKind = nNext;
                Ch = Next;
            }
        }
        /* No key types a C1 control character; such bytes are noise. */
        if (nKind == OK && Ch >= 0x80 && Ch < 0xA0)
            continue;
        TermEvent Event;
        if (nKind == KEY_CODE_YES) {
            if (Ch == KEY_RESIZE) {
                Event.What = TermEvent::Kind::Resize;
                Result.Events.push_back(Event);
                continue;
            }
            if (Ch == KEY_MOUSE_REPORT) {
                ReadMouseReport(Result);
                continue;
            }
            if (!KeyCodeEvent(static_cast<int>(Ch), Event))
                continue;
        } else
            Event = CharacterEvent(Ch);
        if (bAlt) {
            Event.bAlt = true;
            /* Alt types nothing: it makes the key a command, and a
               character no key types is no command. */
            Event.Char = 0;
            if (Event.VirtualKey == 0)
                continue;
        }
        Result.Events.push_back(Event);
    }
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
    if (nReady > 0 && (Watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(Watched[0].revents & POLLIN)) {
        /* The terminal has gone: end as a hang-up would. */
        Restore();
        signal(SIGHUP, SIG_DFL);
        raise(SIGHUP);
        _exit(128 + SIGHUP);
    }
    ReadInput(Result);
    return Result;
}

} // namespace win16
