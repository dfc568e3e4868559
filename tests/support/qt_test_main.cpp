// qt_test_main.cpp: starts Qt on its offscreen platform with the Qt driver's backend, then runs the tests.
#include "qt_driver.h"

#include "qt_offscreen.h"
#include "run.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    UseQuietOffscreenPlatform();
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    /* A death test's child runs the test program anew, Qt and all. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    win16::QtBackend Qt;
    QtDriver().Use(Qt);
    return win16::RunOn(Qt, [] { return RUN_ALL_TESTS(); });
}
