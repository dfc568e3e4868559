// tty_driver.h: the terminal backend as tests drive it, on the scripted terminal: its backend, its terminal, and where a window's parts are drawn.
#ifndef TTY_DRIVER_H
#define TTY_DRIVER_H

#include "driver.h"
#include "fake_terminal.h"
#include "tty_backend.h"

/* The driver's input is the reports a terminal would give (tty_driver.cpp). */
class TerminalDriver : public ScriptedDriver {
public:
    win16::TtyBackend &Backend() override { return Tty; }
    FakeTerminal &Terminal() { return Fake; }

private:
    FakeTerminal Fake;
    win16::TtyBackend Tty{Fake};
};

/* The driver, with its backend and terminal: one of each in a test program. */
TerminalDriver &TtyDriver();
/* The driver's terminal, as the terminal's tests script it. */
FakeTerminal &Term();

/* Where a part of a window is on the screen, as drawn now. */
struct Spot {
    int Row = -1, Col = -1;
};
Spot Where(HWND hWnd, win16::TtyBackend::Part P = win16::TtyBackend::Part::Face);

#endif
