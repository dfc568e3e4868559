// qt_offscreen.cpp: the quiet offscreen platform, and the window activation a window manager would do on it.
#include "qt_offscreen.h"

#include "qt_dialog_frame.h"

#include <QApplication>

namespace {

QtMessageHandler PreviousHandler;

void QuietHandler(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    if (!Message.startsWith("This plugin does not support") && PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

} // namespace

void UseQuietOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PreviousHandler = qInstallMessageHandler(QuietHandler);
}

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
