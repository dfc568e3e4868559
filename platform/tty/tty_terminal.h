// tty_terminal.h: what the terminal backend needs of a terminal: its size, showing a Canvas, and waiting for keys and clicks.
//
// The backend knows nothing of ncurses: keys arrive as virtual-key codes
// with their modifiers and the character they type, clicks as a cell and a
// button going down or up. CursesTerminal is the real one; tests supply
// their own, scripted.
#ifndef WIN16_TTY_TERMINAL_H
#define WIN16_TTY_TERMINAL_H

#include "tty_canvas.h"
#include "win16.h"

#include <string>
#include <vector>

namespace win16 {

struct TermEvent {
    enum class Kind { Key, MouseDown, MouseUp, Resize, Paste };
    Kind What = Kind::Key;
    /* Keys: a terminal reports a key once, as pressed; it has no releases. */
    WORD VirtualKey = 0;
    bool bShift = false, bControl = false, bAlt = false;
    char32_t Char = 0; /* what the key types, 0 when nothing */
    /* Mouse: the cell, on the screen. */
    int Row = 0, Col = 0;
    /* Paste: the text the terminal marked as pasted (its start only, when
       it was long: no field takes more). */
    std::u32string Text;
};

/* A key pressed, with its modifiers. */
inline TermEvent KeyEvent(WORD VirtualKey, bool bShift = false, bool bControl = false, bool bAlt = false)
{
    TermEvent Event;
    Event.VirtualKey = VirtualKey;
    Event.bShift = bShift;
    Event.bControl = bControl;
    Event.bAlt = bAlt;
    return Event;
}

struct WaitResult {
    std::vector<TermEvent> Events;
    /* Nothing came within the time asked for (a held arrow repeats). */
    bool bTimedOut = false;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual int Rows() = 0;
    virtual int Cols() = 0;
    virtual void Present(const Canvas &Screen) = 0;
    /* Waits for input, a Wake, or nTimeoutMs to pass (-1: no limit), and
       returns what came. */
    virtual WaitResult Wait(int nTimeoutMs) = 0;
    /* Makes a Wait in progress (or the next one) return. */
    virtual void Wake() = 0;
};

} // namespace win16

#endif
