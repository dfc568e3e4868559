// layer_fixture.h: what the dialog layer's tests share: a recording dialog procedure, the message loop, keys and clicks.
#ifndef LAYER_FIXTURE_H
#define LAYER_FIXTURE_H

#include "qt_driver.h"
#include "recording_proc.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <Qt>

#include <functional>
#include <vector>

class QWidget;

/* Runs the loop on the Qt driver (Driver::Pump). */
int Pump(HWND hDlg);

/* A key pressed and released on whatever has the keyboard focus in hDlg's
   window, then the loop run. */
void Press(HWND hDlg, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void TypeText(HWND hDlg, const char *lpText);
void Click(HWND hWnd, QPoint At = QPoint(-1, -1));

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /* A dialog of the test resources, shown, its messages so far forgotten,
       and destroyed afterwards. */
    HWND Open(const char *lpName);

    std::vector<HWND> Opened;
};

#endif
