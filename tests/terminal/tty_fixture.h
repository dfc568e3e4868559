// tty_fixture.h: what the terminal backend's layer tests share: the fixture on the terminal driver, input fed to it, and the screen.
#ifndef TTY_FIXTURE_H
#define TTY_FIXTURE_H

#include "dialog_fixture.h"
#include "tty_driver.h"
#include "win16.h"

#include <string>
#include <vector>

/* Feeds events and runs the loop. */
void Input(HWND hDlg, const std::vector<win16::TermEvent> &Events);

/* The screen as drawn now: one row, or a cell's look. */
std::string Row(int nRow);
std::string Cells(int nRow, int nCol, int nCount);
win16::CellStyle StyleAt(int nRow, int nCol);
/* A click on a part of a window, where it is on the screen now (Where). */
std::vector<win16::TermEvent> ClickOn(HWND hWnd, win16::TtyBackend::Part P = win16::TtyBackend::Part::Face);

class TtyTest : public DialogFixture {
protected:
    TtyTest() : DialogFixture(TtyDriver()) {}
};

#endif
