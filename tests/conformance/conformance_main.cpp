// conformance_main.cpp: starts both backends (Qt offscreen, the terminal's on a scripted terminal) on the driven clock, then runs the suite.
#include "driven_clock.h"
#include "fake_terminal.h"
#include "qt_offscreen.h"
#include "qt_backend.h"
#include "run.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>

static win16::QtBackend *lpQt;
static FakeTerminal *lpTerm;
static win16::TtyBackend *lpTty;

win16::QtBackend &TheQtBackend() { return *lpQt; }
FakeTerminal &Term() { return *lpTerm; }
win16::TtyBackend &TtyBackend() { return *lpTty; }

int main(int argc, char **argv)
{
    UseQuietOffscreenPlatform();
    QApplication Application(argc, argv);
    /* The terminal tells a character's cells by the locale, as the program
       sets it before it runs in one. */
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    /* A death test's child runs the test program anew, both backends and all. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DrivenClock Clock;
    win16::QtBackend Qt;
    FakeTerminal Fake;
    win16::TtyBackend Tty(Fake);
    lpQt = &Qt;
    lpTerm = &Fake;
    lpTty = &Tty;
    /* Each test puts its own driver's backend in and takes it out again. */
    return win16::RunOn(Qt, [] { return RUN_ALL_TESTS(); });
}
