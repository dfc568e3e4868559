// tty_input_fuzz.cpp: arbitrary bytes from a terminal through ncurses and the terminal's decoder; every event is one the layer knows.
//
// The bytes are typed into a pseudo-terminal that a fresh CursesTerminal
// (TERM=xterm: keys, Alt, mouse reports, bracketed paste) reads, until it
// has nothing more to report.
#include "curses_terminal.h"

#include <curses.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

int nMaster = -1, nSlave = -1;

void Fail(const char *lpWhat, const win16::TermEvent &Event)
{
    std::fprintf(stderr, "%s: kind %d, key %u, char U+%04X, cell %d,%d\n", lpWhat, static_cast<int>(Event.What),
                 static_cast<unsigned>(Event.VirtualKey), static_cast<unsigned>(Event.Char), Event.Row, Event.Col);
    std::abort();
}

/* The virtual keys the terminal backend and the dialog keyboard rules act on. */
bool IsKnownKey(WORD Key)
{
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9') || (Key >= VK_F1 && Key < VK_F1 + 12))
        return true;
    if ((Key >= 0xBA && Key <= 0xC0) || (Key >= 0xDB && Key <= 0xDE))
        return true;
    switch (Key) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_SPACE: case VK_PRIOR: case VK_NEXT:
    case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_INSERT:
    case VK_DELETE:
        return true;
    }
    return false;
}

void Check(const win16::TermEvent &Event, int nRows, int nCols)
{
    switch (Event.What) {
    case win16::TermEvent::Kind::Key:
        if (Event.Char > 0x10FFFF || (Event.Char >= 0xD800 && Event.Char <= 0xDFFF))
            Fail("a key types no character", Event);
        if (Event.Char != 0 && (Event.Char < 0x20 || (Event.Char >= 0x7F && Event.Char < 0xA0)))
            Fail("a control character typed as text", Event);
        if (Event.Char == 0 && !IsKnownKey(Event.VirtualKey))
            Fail("a key the layer does not know", Event);
        if (Event.VirtualKey != 0 && !IsKnownKey(Event.VirtualKey))
            Fail("a key the layer does not know", Event);
        if (Event.Char == 0 && Event.VirtualKey == 0)
            Fail("an empty key", Event);
        break;
    case win16::TermEvent::Kind::MouseDown:
    case win16::TermEvent::Kind::MouseUp:
        if (Event.Row < 0 || Event.Row >= nRows || Event.Col < 0 || Event.Col >= nCols)
            Fail("a click off the screen", Event);
        break;
    case win16::TermEvent::Kind::Paste:
        if (Event.Text.size() > 4096)
            Fail("a paste kept whole", Event);
        break;
    case win16::TermEvent::Kind::Resize:
        break;
    default:
        Fail("an event of no kind", Event);
    }
}

void DrainOutput()
{
    char Buffer[4096];
    while (read(nMaster, Buffer, sizeof Buffer) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    winsize Size{24, 80, 0, 0};
    if (openpty(&nMaster, &nSlave, nullptr, nullptr, &Size) != 0)
        std::abort();
    /* A terminal whose interrupt, quit and suspend keys do not signal (as
       with stty -isig): the backend would raise them itself, ending or
       stopping the fuzzer; here they are read as the keys they are. */
    termios Modes{};
    tcgetattr(nSlave, &Modes);
    Modes.c_lflag &= ~ISIG;
    tcsetattr(nSlave, TCSANOW, &Modes);
    fcntl(nMaster, F_SETFL, O_NONBLOCK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *lpData, std::size_t nSize)
{
    if (nSize > 2048)
        return 0;
    FILE *lpIn = fdopen(dup(nSlave), "r"), *lpOut = fdopen(dup(nSlave), "w");
    {
        win16::CursesTerminal Terminal(lpIn, lpOut, "xterm");
        if (!Terminal.IsOpen())
            std::abort();
        /* All the bytes are there at once, so the wait for the rest of an
           Escape sequence can be short: a long one would only slow the
           fuzzer down. */
        set_escdelay(1);
        DrainOutput();
        if (nSize && write(nMaster, lpData, nSize) != static_cast<ssize_t>(nSize))
            std::abort();
        /* Until nothing is left, then once more after the Escape delay,
           for a lone Escape or a sequence cut short. */
        for (int nQuiet = 0; nQuiet < 2;) {
            win16::WaitResult Result = Terminal.Wait(nQuiet == 0 ? 0 : 5);
            if (Result.Events.size() > 256)
                std::abort();
            for (const win16::TermEvent &Event : Result.Events)
                Check(Event, Terminal.Rows(), Terminal.Cols());
            nQuiet = Result.Events.empty() ? nQuiet + 1 : 0;
        }
        Terminal.Restore();
    }
    fclose(lpIn);
    fclose(lpOut);
    DrainOutput();
    return 0;
}
