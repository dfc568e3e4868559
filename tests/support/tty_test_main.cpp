// tty_test_main.cpp: the main() that runs the terminal backend's tests on the terminal driver's scripted terminal, on the driven clock.
#include "tty_driver.h"

#include "driven_clock.h"
#include "run.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DrivenClock Clock;
    return win16::RunOn(TtyDriver().Backend(), [] { return RUN_ALL_TESTS(); });
}
