// tty_fixture.h: what the terminal backend's layer tests share: a recording dialog procedure, the loop, and the screen.
#ifndef TTY_FIXTURE_H
#define TTY_FIXTURE_H

#include "recording_proc.h"
#include "tty_driver.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>


/* Runs the loop on the terminal driver (Driver::Pump). */
int Pump(HWND hDlg);
/* Feeds events and runs the loop. */
void Input(HWND hDlg, const std::vector<win16::TermEvent> &Events);

/* The screen as drawn now: one row, or a cell's look. */
std::string Row(int nRow);
std::string Cells(int nRow, int nCol, int nCount);
win16::CellStyle StyleAt(int nRow, int nCol);
/* A click on a part of a window, where it is on the screen now (Where). */
std::vector<win16::TermEvent> ClickOn(HWND hWnd, win16::TtyBackend::Part P = win16::TtyBackend::Part::Face);

class TtyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /* A dialog of the test resources, shown, its messages so far forgotten,
       and destroyed afterwards. */
    HWND Open(const char *lpName, const char *lpMenu = nullptr);

    std::vector<HWND> Opened;
};

#endif
