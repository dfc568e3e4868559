// layer_fixture.h: what the window backend's layer tests share: the fixture on the Qt driver, and keys and clicks as Qt events.
#ifndef LAYER_FIXTURE_H
#define LAYER_FIXTURE_H

#include "dialog_fixture.h"
#include "qt_driver.h"
#include "win16.h"

#include <QPoint>
#include <Qt>

/* A key pressed and released on whatever has the keyboard focus in hDlg's
   window, then the loop run. */
void Press(HWND hDlg, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
void TypeText(HWND hDlg, const char *lpText);
void Click(HWND hWnd, QPoint At = QPoint(-1, -1));

class LayerTest : public DialogFixture {
protected:
    LayerTest() : DialogFixture(QtDriver()) {}
};

#endif
