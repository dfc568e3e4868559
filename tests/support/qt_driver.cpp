// qt_driver.cpp: the window backend's driver: Qt events sent the way a user's would come.
#include "qt_driver.h"

#include "qt_dialog_frame.h"
#include "qt_offscreen.h"
#include "qt_scroll_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <deque>

namespace {

/* The backend's own mapping, but Shift+Tab, which Qt reports as Backtab. */
Qt::Key QtKeyFor(WORD VirtualKey, unsigned Modifiers)
{
    if (VirtualKey == VK_TAB && (Modifiers & SHIFT))
        return Qt::Key_Backtab;
    return static_cast<Qt::Key>(win16::QtKeyOf(VirtualKey));
}

Qt::KeyboardModifiers QtModifiersOf(unsigned Modifiers)
{
    Qt::KeyboardModifiers Qt = Qt::NoModifier;
    if (Modifiers & SHIFT)
        Qt |= Qt::ShiftModifier;
    if (Modifiers & CONTROL)
        Qt |= Qt::ControlModifier;
    if (Modifiers & ALT)
        Qt |= Qt::AltModifier;
    return Qt;
}

QMenuBar *MenuBarOf(HWND hDlg)
{
    auto *lpFrame = dynamic_cast<win16::DialogFrame *>(WidgetOf(hDlg));
    return lpFrame ? lpFrame->MenuBar() : nullptr;
}

class QtEvents final : public QtWindowDriver {
public:
    const char *Name() const override { return "Qt"; }
    void Reset() override
    {
        Steps.clear();
        while (QWidget *lpPopup = QApplication::activePopupWidget())
            lpPopup->close();
    }
    void Activate(HWND hDlg) override { QApplication::setActiveWindow(WidgetOf(hDlg)); }

    void Press(WORD VirtualKey, unsigned Modifiers) override
    {
        Give([this, VirtualKey, Modifiers] {
            /* A letter alone types itself, as a keyboard's would. */
            if (VirtualKey >= 'A' && VirtualKey <= 'Z' && !(Modifiers & (CONTROL | ALT)))
                QTest::keyClick(KeyboardTarget(), static_cast<char>(Modifiers & SHIFT ? VirtualKey : VirtualKey - 'A' + 'a'));
            else
                QTest::keyClick(KeyboardTarget(), QtKeyFor(VirtualKey, Modifiers), QtModifiersOf(Modifiers));
        });
    }
    void Type(const char *lpText) override
    {
        for (const char *p = lpText; *p; ++p)
            Give([this, Ch = *p] { QTest::keyClicks(KeyboardTarget(), QString(QChar(Ch))); });
    }
    void PasteUnits(const std::u16string &Units) override
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf16(Units.data(), static_cast<qsizetype>(Units.size())));
        Press('V', CONTROL);
    }
    void Report(const char *lpText) override { QTest::keyClicks(KeyboardTarget(), QString::fromLatin1(lpText)); }
    void Click(HWND hCtl) override
    {
        Give([hCtl] {
            QWidget *lpWidget = WidgetOf(hCtl);
            ASSERT_NE(nullptr, lpWidget);
            QTest::mouseClick(lpWidget, Qt::LeftButton, Qt::NoModifier, lpWidget->rect().center());
        });
    }
    void PressPart(HWND hBar, win16::ScrollPart Part) override
    {
        Give([hBar, Part] {
            auto *lpBar = dynamic_cast<win16::ScrollBarControl *>(WidgetOf(hBar));
            ASSERT_NE(nullptr, lpBar);
            QTest::mousePress(lpBar, Qt::LeftButton, Qt::NoModifier, lpBar->PartRect(Part).center());
        });
    }
    void ReleasePart(HWND hBar, win16::ScrollPart Part) override
    {
        Give([hBar, Part] {
            auto *lpBar = dynamic_cast<win16::ScrollBarControl *>(WidgetOf(hBar));
            ASSERT_NE(nullptr, lpBar);
            QTest::mouseRelease(lpBar, Qt::LeftButton, Qt::NoModifier, lpBar->PartRect(Part).center());
        });
    }
    void DragThumb(HWND hBar) override
    {
        Give([hBar] {
            auto *lpBar = dynamic_cast<win16::ScrollBarControl *>(WidgetOf(hBar));
            ASSERT_NE(nullptr, lpBar);
            const QPoint Thumb = lpBar->PartRect(win16::ScrollPart::Thumb).center();
            const QPoint Dropped = Thumb + QPoint(0, lpBar->height() / 3);
            QTest::mousePress(lpBar, Qt::LeftButton, Qt::NoModifier, Thumb);
            QTest::mouseMove(lpBar, Dropped);
            QTest::mouseRelease(lpBar, Qt::LeftButton, Qt::NoModifier, Dropped);
        });
    }
    void CloseFromFrame(HWND hDlg) override
    {
        Give([hDlg] { WidgetOf(hDlg)->close(); });
    }
    void ClickMenuTitle(HWND hDlg, int nTitle) override
    {
        Give([hDlg, nTitle] {
            QMenuBar *lpBar = MenuBarOf(hDlg);
            ASSERT_NE(nullptr, lpBar);
            QAction *lpTitle = lpBar->actions().value(nTitle);
            ASSERT_NE(nullptr, lpTitle);
            QTest::mouseClick(lpBar, Qt::LeftButton, Qt::NoModifier, lpBar->actionGeometry(lpTitle).center());
        });
    }
    std::vector<int> OpenMenuPath(HWND hDlg) override
    {
        std::vector<int> Path;
        QMenuBar *lpBar = MenuBarOf(hDlg);
        if (!lpBar || !lpBar->activeAction())
            return Path;
        Path.push_back(static_cast<int>(lpBar->actions().indexOf(lpBar->activeAction())));
        for (QMenu *lpMenu = lpBar->activeAction()->menu(); lpMenu && lpMenu->isVisible();) {
            QAction *lpActive = lpMenu->activeAction();
            Path.push_back(lpActive ? static_cast<int>(lpMenu->actions().indexOf(lpActive)) : -1);
            lpMenu = lpActive ? lpActive->menu() : nullptr;
        }
        return Path;
    }
    void WhenWaiting(std::function<void()> Action) override { Later(std::move(Action)); }
    int Pump(HWND hDlg) override
    {
        int nQuit = -1;
        for (int nRound = 0; nRound < 3; ++nRound) {
            QCoreApplication::processEvents();
            GiveKeyboardAsAWindowManagerWould();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (int nQuitNow = DispatchQueued(hDlg); nQuitNow != -1)
                nQuit = nQuitNow;
        }
        return nQuit;
    }

private:
    /* Where a key goes: an open pop-up, the menu bar when it has the
       keyboard, a message box, or the focused control. */
    QWidget *KeyboardTarget() const
    {
        if (QWidget *lpPopup = QApplication::activePopupWidget())
            return lpPopup;
        if (QWidget *lpFocus = QApplication::focusWidget(); qobject_cast<QMenuBar *>(lpFocus))
            return lpFocus;
        if (QWidget *lpModal = QApplication::activeModalWidget(); lpModal && !dynamic_cast<win16::DialogFrame *>(lpModal))
            return lpModal->focusWidget() ? lpModal->focusWidget() : lpModal;
        if (QWidget *lpFocused = WidgetOf(GetFocus()))
            return lpFocused;
        return QApplication::activeWindow();
    }
    /* Input now runs the loop; input given while a modal loop waits is
       a step of its own, so that the loop takes each in turn, as from a
       real user. */
    void Give(std::function<void()> Input)
    {
        if (nWaiting) {
            Later(std::move(Input));
            return;
        }
        Input();
        Pump(0);
    }
    /* Steps run one to an event-loop turn: each is posted when the one
       before has run, and Qt delivers an event posted during a turn in the
       next one. */
    void Later(std::function<void()> Step)
    {
        /* What a step gives comes right after it, before the rest. */
        if (nWaiting) {
            Steps.insert(Steps.begin() + static_cast<std::ptrdiff_t>(nInsertAt++), std::move(Step));
            return;
        }
        Steps.push_back(std::move(Step));
        if (Steps.size() == 1)
            PostNextStep();
    }
    void PostNextStep()
    {
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                if (Steps.empty())
                    return;
                std::function<void()> Step = std::move(Steps.front());
                Steps.pop_front();
                GiveKeyboardAsAWindowManagerWould();
                nInsertAt = 0;
                ++nWaiting;
                Step();
                --nWaiting;
                if (!Steps.empty())
                    PostNextStep();
            },
            Qt::QueuedConnection);
    }

    std::deque<std::function<void()>> Steps;
    size_t nInsertAt = 0;
    int nWaiting = 0;
};

} // namespace

QtWindowDriver &QtDriver()
{
    static QtEvents Instance;
    return Instance;
}

QWidget *WidgetOf(HWND hWnd) { return QtDriver().Backend().WidgetOf(hWnd); }
