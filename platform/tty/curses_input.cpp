// curses_input.cpp: the real terminal's input: keys, Alt with a key, mouse reports and bracketed pastes read through ncurses into TermEvents.
#include "curses_terminal.h"

#include "curses_shared.h"
#include "keyboard.h"
#include "utf8.h"

#include <curses.h>
#include <term.h>

#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

namespace win16 {

namespace {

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
        return KeyEvent(VK_OEM_MINUS, true, true);
    }
    if (Ch >= 1 && Ch <= 26)
        return KeyEvent(static_cast<WORD>('A' + Ch - 1), false, true);
    TermEvent Event;
    Event.Char = static_cast<char32_t>(Ch);
    const TypedKey Key = KeyOfCharacter(Event.Char);
    Event.VirtualKey = Key.VirtualKey;
    Event.bShift = Key.bShift;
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
    MouseOn = bHasSwitch ? tiparm(lpSwitch, 1) : Mouse == MouseForm::Sgr ? "\x1b[?1006;1000h" : "\x1b[?1000h";
    MouseOff = bHasSwitch ? tiparm(lpSwitch, 0) : Mouse == MouseForm::Sgr ? "\x1b[?1006;1000l" : "\x1b[?1000l";
    WriteRaw(MouseOn);
}

/* The next byte or key code, there already or coming within the wait for
   the rest of an Escape sequence; ERR when none comes. */
int CursesTerminal::NextCodeSoon()
{
    const int nCode = wgetch(stdscr);
    if (nCode != ERR)
        return nCode;
    pollfd Input = {nInput, POLLIN, 0};
    return poll(&Input, 1, get_escdelay()) > 0 ? wgetch(stdscr) : ERR;
}

/* The next byte of a report (its numbers and letters are ASCII, X10's
   coordinates single bytes); nullopt when it does not come, or a key came
   instead, which is then read again as a key. */
std::optional<wint_t> CursesTerminal::ReportChar()
{
    const int nCode = NextCodeSoon();
    if (nCode == ERR)
        return std::nullopt;
    if (nCode >= KEY_MIN) {
        ungetch(nCode);
        return std::nullopt;
    }
    return static_cast<wint_t>(nCode);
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
                ungetch(static_cast<int>(*Ch));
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
    PasteOn = Capability("BE");
    PasteOff = Capability("BD");
    if (Start.empty() || End.empty() || PasteOn.empty() || PasteOff.empty()) {
        PasteOn.clear();
        PasteOff.clear();
        return;
    }
    define_key(Start.c_str(), KEY_PASTE_START);
    define_key(End.c_str(), KEY_PASTE_END);
    WriteRaw(PasteOn);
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

/* The rest of a character whose first byte was nLead, in a UTF-8 locale,
   by the layer's own decoder: only well-formed UTF-8 of at most four bytes
   is a character (the C library's conversion also takes the obsolete five-
   and six-byte forms, and values past U+10FFFF). An ill-formed sequence is
   dropped, and a byte that cut it short is read again as what it is. */
std::optional<char32_t> CursesTerminal::RestOfCharacter(int nLead)
{
    const int nLength = SequenceLength(static_cast<unsigned char>(nLead));
    if (nLength < 2)
        return std::nullopt;
    std::string Bytes(1, static_cast<char>(nLead));
    while (static_cast<int>(Bytes.size()) < nLength) {
        const int nCode = NextCodeSoon();
        if (nCode == ERR)
            return std::nullopt;
        if (nCode < 0x80 || nCode > 0xBF) {
            ungetch(nCode);
            return std::nullopt;
        }
        Bytes += static_cast<char>(nCode);
    }
    size_t nEnd = 0;
    const char32_t Code = NextCodePoint(Bytes, nEnd);
    if (nEnd != Bytes.size() || (Code == REPLACEMENT_CHARACTER && Bytes != "\xEF\xBF\xBD"))
        return std::nullopt;
    return Code;
}

/* The next key code or character, as wget_wch reports them (OK,
   KEY_CODE_YES, or ERR when nothing more is there). */
int CursesTerminal::NextInput(wint_t &Ch)
{
    if (!bUtf8)
        return wget_wch(stdscr, &Ch);
    for (;;) {
        const int nCode = wgetch(stdscr);
        if (nCode == ERR)
            return ERR;
        Ch = static_cast<wint_t>(nCode);
        if (nCode >= KEY_MIN)
            return KEY_CODE_YES;
        if (nCode < 0x80)
            return OK;
        if (std::optional<char32_t> Decoded = RestOfCharacter(nCode)) {
            Ch = static_cast<wint_t>(*Decoded);
            return OK;
        }
    }
}

void CursesTerminal::ReadInput(WaitResult &Result)
{
    while (Result.Events.size() < MAX_EVENTS_PER_WAIT) {
        wint_t Ch = 0;
        int nKind = NextInput(Ch);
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
            int nNext = NextInput(Next);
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

} // namespace win16
