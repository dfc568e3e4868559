// layer_fixture.cpp: the keys and clicks the window backend's layer tests drive dialogs with, as Qt events.
#include "layer_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

static QWidget *KeyboardTarget(HWND hDlg)
{
    QWidget *lpFocus = QApplication::focusWidget();
    QWidget *lpFrame = WidgetOf(hDlg);
    if (lpFocus && lpFrame && lpFocus->window() == lpFrame)
        return lpFocus;
    return lpFrame;
}

void Press(HWND hDlg, Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    QTest::keyClick(KeyboardTarget(hDlg), Key, Modifiers);
    Pump(hDlg);
}

void TypeText(HWND hDlg, const char *lpText)
{
    for (const char *p = lpText; *p; ++p) {
        QTest::keyClicks(KeyboardTarget(hDlg), QString(QChar(*p)));
        Pump(hDlg);
    }
}

void Click(HWND hWnd, QPoint At)
{
    QWidget *lpWidget = WidgetOf(hWnd);
    ASSERT_NE(nullptr, lpWidget);
    QTest::mouseClick(lpWidget, Qt::LeftButton, Qt::NoModifier, At == QPoint(-1, -1) ? lpWidget->rect().center() : At);
}
