// qt_test_main.cpp: starts Qt on its offscreen platform with the Qt backend, then runs the tests.
#include "qt_test_main.h"

#include "layer.h"

#include <gtest/gtest.h>

#include <QApplication>

static win16::QtBackend *lpBackend;

/* The offscreen platform cannot raise windows or grab the keyboard, and
   says so each time; the tests do not need either. */
static QtMessageHandler PreviousHandler;

static void QuietHandler(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    if (!Message.startsWith("This plugin does not support") && PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

win16::QtBackend &Backend() { return *lpBackend; }

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PreviousHandler = qInstallMessageHandler(QuietHandler);
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    /* A death test's child runs the test program anew, Qt and all. */
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    win16::QtBackend Qt;
    lpBackend = &Qt;
    return win16::RunOn(Qt, [] { return RUN_ALL_TESTS(); });
}
