// conformance_main.cpp: starts the three backends (Qt offscreen, the terminal's on a scripted terminal, the web page's on a scripted page) on the driven clock, then runs the suite.
#include "driven_clock.h"
#include "qt_driver.h"
#include "qt_offscreen.h"
#include "run.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>

int main(int argc, char **argv)
{
    UseQuietOffscreenPlatform();
    QApplication Application(argc, argv);
    /* The terminal tells a character's cells by the locale, as the program
       sets it before it runs in one. */
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
    /* A death test's child runs the test program anew, every backend and all. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DrivenClock Clock;
    win16::QtBackend Qt;
    QtDriver().Use(Qt);
    /* Each test puts its own driver's backend in and takes it out again. */
    return win16::RunOn(Qt, [] { return RUN_ALL_TESTS(); });
}
