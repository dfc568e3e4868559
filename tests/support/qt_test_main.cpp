// qt_test_main.cpp: starts Qt on its offscreen platform with the Qt backend, then runs the tests.
#include "qt_test_main.h"

#include "run.h"
#include "qt_offscreen.h"

#include <gtest/gtest.h>

#include <QApplication>

static win16::QtBackend *lpBackend;

win16::QtBackend &Backend() { return *lpBackend; }

int main(int argc, char **argv)
{
    UseQuietOffscreenPlatform();
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    /* A death test's child runs the test program anew, Qt and all. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    win16::QtBackend Qt;
    lpBackend = &Qt;
    return win16::RunOn(Qt, [] { return RUN_ALL_TESTS(); });
}
