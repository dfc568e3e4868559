// offscreen_window_manager.cpp: activates the window a window manager would, among the layer's dialogs and Qt's modal boxes.
#include "offscreen_window_manager.h"

#include "qt_controls.h"

#include <QApplication>

void GiveKeyboardAsAWindowManagerWould()
{
    QWidget *lpWanted = QApplication::activeModalWidget();
    auto *lpActive = dynamic_cast<win16::DialogFrame *>(QApplication::activeWindow());
    if (!lpWanted && (!QApplication::activeWindow() || (lpActive && lpActive->IsInputBlocked())))
        for (QWidget *lpWindow : QApplication::topLevelWidgets())
            if (auto *lpFrame = dynamic_cast<win16::DialogFrame *>(lpWindow);
                lpFrame && lpFrame->isVisible() && !lpFrame->isMinimized() && !lpFrame->IsInputBlocked())
                lpWanted = lpFrame;
    if (lpWanted && QApplication::activeWindow() != lpWanted)
        QApplication::setActiveWindow(lpWanted);
}
