// tty_input_fuzz.cpp: arbitrary bytes from a terminal through ncurses and the terminal's decoder; every event is one the layer knows.
//
// One CursesTerminal (TERM=xterm: keys, Alt, mouse reports, bracketed
// paste, UTF-8) is brought up for the whole run, drawing on a
// pseudo-terminal and reading a pipe: a terminal in raw mode hands its
// bytes on unchanged, as a pipe does, and a pipe has them at once, where a
// pseudo-terminal passes them on a moment later. Each input is typed into
// the pipe and read until nothing is left.
#include "curses_terminal.h"

#include <curses.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string_view>
#include <unistd.h>

namespace {

int nMaster = -1, nSlave = -1;
int InputPipe[2] = {-1, -1};
win16::CursesTerminal *lpTerminal;

/* What a terminal sends at the start and end of a bracketed paste. */
constexpr std::string_view PASTE_START = "\x1b[200~", PASTE_END = "\x1b[201~";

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

void Type(std::string_view Bytes)
{
    if (!Bytes.empty() && write(InputPipe[1], Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()))
        std::abort();
}

/* Every event the terminal reports until it has read all that was typed. */
void ReadAll()
{
    for (;;) {
        win16::WaitResult Result = lpTerminal->Wait(0);
        if (Result.Events.size() > 256)
            std::abort();
        for (const win16::TermEvent &Event : Result.Events)
            Check(Event, lpTerminal->Rows(), lpTerminal->Cols());
        if (Result.bTimedOut)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    winsize Size{24, 80, 0, 0};
    if (openpty(&nMaster, &nSlave, nullptr, nullptr, &Size) != 0 || pipe(InputPipe) != 0)
        std::abort();
    fcntl(nMaster, F_SETFL, O_NONBLOCK);
    lpTerminal = new win16::CursesTerminal(fdopen(InputPipe[0], "r"), fdopen(nSlave, "w"), "xterm");
    if (!lpTerminal->IsOpen())
        std::abort();
    /* All the bytes are there at once, so nothing waits for the rest of an
       Escape sequence: what is not there yet never comes. */
    set_escdelay(0);
    DrainOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *lpData, std::size_t nSize)
{
    if (nSize > 2048)
        return 0;
    const std::string_view Input(reinterpret_cast<const char *>(lpData), nSize);
    Type(Input);
    ReadAll();
    /* A paste the input may have left open is ended, as the terminal
       would end it, so that the next input starts afresh. */
    if (Input.find(PASTE_START) != std::string_view::npos) {
        Type(PASTE_END);
        ReadAll();
    }
    DrainOutput();
    return 0;
}
