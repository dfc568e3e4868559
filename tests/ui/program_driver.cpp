// program_driver.cpp: plays steps into the real program's loop, one to a turn on the driven clock, and finds its dialogs and items.
#include "program_driver.h"

#include "qt_dialog_frame.h"
#include "qt_scroll_bar.h"
#include "driven_clock.h"
#include "qt_offscreen.h"
#include "qt_driver.h"
#include "run.h"
#include "velmora.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

/* How far the layer's driven clock moves on at each turn of the loop. */
constexpr int TURN_MS = 5;
/* How many turns a program may take to come up, or to end after its last
   step. */
constexpr int IDLE_TURNS_ALLOWED = 400;

/* The main dialog is shown and has the keyboard, or is minimised. */
bool IsUp()
{
    QWidget *lpFrame = IsWindow(MainDialog()) ? QtDriver().Backend().WidgetOf(MainDialog()) : nullptr;
    return lpFrame && lpFrame->isVisible() && (lpFrame->isMinimized() || QApplication::activeWindow() == lpFrame);
}

} // namespace

int RunProgramTicking(const std::function<bool()> &Tick, int nIntervalMs, int nCmdShow)
{
    DrivenClock Clock;
    bool bStarted = false, bTicking = true;
    int nIdle = 0, nSinceTick = 0;
    /* A zero timer: one call at each turn of the loop, after the loop has
       taken what the turn before caused. */
    QTimer Timer;
    Timer.setInterval(0);
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        AdvanceClock(TURN_MS);
        GiveKeyboardAsAWindowManagerWould();
        if (!bStarted && !IsUp() && ++nIdle < IDLE_TURNS_ALLOWED)
            return;
        if (!bStarted) {
            bStarted = true;
            nIdle = 0;
        }
        nSinceTick += TURN_MS;
        if (bTicking && nSinceTick < nIntervalMs)
            return;
        nSinceTick = 0;
        if (bTicking && Tick())
            return;
        bTicking = false;
        if (++nIdle == IDLE_TURNS_ALLOWED) {
            ADD_FAILURE() << "the program did not end after its last step";
            PostQuitMessage(-1);
        }
    });
    Timer.start();
    /* The program leaves its dialog behind when it returns, as a process
       that is ending may; the layer's lifetime clears it, so the next run
       starts on a clean layer. */
    int nResult = win16::RunOn(QtDriver().Backend(), [nCmdShow] {
        char szCommandLine[] = "";
        return WinMain(win16::ProgramInstance(), 0, szCommandLine, nCmdShow);
    });
    Timer.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return nResult;
}

int RunProgram(const std::vector<Step> &Steps, int nCmdShow)
{
    size_t nNext = 0;
    int nResult = RunProgramTicking(
        [&] {
            if (nNext == Steps.size())
                return false;
            Step Current = Steps[nNext++];
            Current();
            return true;
        },
        0, nCmdShow);
    EXPECT_EQ(Steps.size(), nNext) << "the program ended before its last step";
    return nResult;
}

HWND MainDialog() { return GetParent(hWndFwd); }

QWidget *ItemWidget(int nId) { return QtDriver().Backend().WidgetOf(GetDlgItem(MainDialog(), nId)); }

std::string ItemText(int nId)
{
    char szText[100];
    GetDlgItemText(MainDialog(), nId, szText, sizeof szText);
    return szText;
}

QWidget *FocusTarget()
{
    if (QWidget *lpPopup = QApplication::activePopupWidget())
        return lpPopup;
    QWidget *lpFocus = QApplication::focusWidget();
    if (lpFocus)
        return lpFocus;
    QWidget *lpAbout = AboutBox();
    return lpAbout ? lpAbout : QtDriver().Backend().WidgetOf(MainDialog());
}

QWidget *AboutBox()
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets())
        if (lpWidget->isVisible() && lpWidget->windowTitle() == "About Velmora")
            return lpWidget;
    return nullptr;
}

Step Key(Qt::Key K, Qt::KeyboardModifiers Modifiers)
{
    return [K, Modifiers] { QTest::keyClick(FocusTarget(), K, Modifiers); };
}

Step Type(const char *lpText)
{
    std::string Text = lpText;
    return [Text] { QTest::keyClicks(FocusTarget(), QString::fromStdString(Text)); };
}

Step ClickItem(int nId)
{
    return [nId] {
        QWidget *lpWidget = ItemWidget(nId);
        ASSERT_NE(nullptr, lpWidget) << nId;
        QTest::mouseClick(lpWidget, Qt::LeftButton, Qt::NoModifier, lpWidget->rect().center());
    };
}

Step ClickArrow(int nBar, bool bUp)
{
    return [nBar, bUp] {
        auto *lpBar = static_cast<win16::ScrollBarControl *>(ItemWidget(nBar));
        using Part = win16::ScrollBarControl::Part;
        QTest::mouseClick(lpBar, Qt::LeftButton, Qt::NoModifier, lpBar->PartRect(bUp ? Part::LineUp : Part::LineDown).center());
    };
}

Step Menu(const QString &Popup, const QString &Item)
{
    return [Popup, Item] {
        auto *lpFrame = QtDriver().Backend().FrameOf(MainDialog());
        ASSERT_NE(nullptr, lpFrame);
        ASSERT_NE(nullptr, lpFrame->MenuBar());
        for (QAction *lpPopup : lpFrame->MenuBar()->actions())
            if (QString(lpPopup->text()).remove(QLatin1Char('&')) == Popup)
                for (QAction *lpItem : lpPopup->menu()->actions())
                    if (QString(lpItem->text()).remove(QLatin1Char('&')) == Item) {
                        lpItem->trigger();
                        return;
                    }
        ADD_FAILURE() << "no menu item " << Popup.toStdString() << " > " << Item.toStdString();
    };
}

Step CloseFromWindowManager()
{
    return [] {
        QWidget *lpAbout = AboutBox();
        (lpAbout ? lpAbout : QtDriver().Backend().WidgetOf(MainDialog()))->close();
    };
}

Step Check(std::function<void()> Assertions) { return Assertions; }
