// layer_fixture.cpp: the recording dialog procedure and the loop, keys and clicks the layer's tests drive dialogs with.
#include "layer_fixture.h"

#include "run.h"

#include <QApplication>
#include <QTest>
#include <QWidget>


int Pump(HWND hDlg) { return QtDriver().Pump(hDlg); }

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

void LayerTest::SetUp()
{
    Log.clear();
    Answer = nullptr;
}

void LayerTest::TearDown()
{
    for (HWND hDlg : Opened)
        DestroyWindow(hDlg);
    Pump(0);
    Answer = nullptr;
}

HWND LayerTest::Open(const char *lpName)
{
    HWND hDlg = CreateDialog(Instance(), lpName, 0, RecordingProc);
    if (hDlg) {
        Opened.push_back(hDlg);
        ShowWindow(hDlg, SW_SHOWNORMAL);
        QApplication::setActiveWindow(WidgetOf(hDlg));
        Pump(hDlg);
        /* What a test sees starts with the dialog up and focused. */
        Log.clear();
    }
    return hDlg;
}
