// tty_test_main.cpp: the main() that runs the terminal backend's tests on one scripted terminal, on the driven clock.
#include "fake_terminal.h"

#include "driven_clock.h"
#include "run.h"

#include <gtest/gtest.h>

static FakeTerminal *lpTerm;
static win16::TtyBackend *lpBackend;

FakeTerminal &Term() { return *lpTerm; }

win16::TtyBackend &TtyBackend() { return *lpBackend; }

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DrivenClock Clock;
    FakeTerminal Fake;
    win16::TtyBackend Backend(Fake);
    lpTerm = &Fake;
    lpBackend = &Backend;
    return win16::RunOn(Backend, [] { return RUN_ALL_TESTS(); });
}
