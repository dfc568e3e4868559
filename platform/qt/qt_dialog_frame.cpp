// qt_dialog_frame.cpp: the dialog frame: its client area and menu bar arranged, its close asked of the dialog, and its controls blocked and given back under a modal dialog.
#include "qt_dialog_frame.h"

#include "backend.h"
#include "qt_accessibility.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

namespace win16 {

DialogFrame::DialogFrame(HWND hDlg, QWidget *lpOwner, Qt::WindowFlags Flags)
    : QWidget(lpOwner, Flags), hDlg(hDlg), lpClient(new QWidget(this)), lpNotice(new NoticeWidget(lpClient))
{
    lpClient->setObjectName("client");
}

void DialogFrame::Announce(const QString &Text) { lpNotice->Announce(Text); }

/* The menu bar spans the window, however it is resized; the controls stay
   where they are. */
void DialogFrame::resizeEvent(QResizeEvent *lpEvent)
{
    QWidget::resizeEvent(lpEvent);
    if (lpMenuBar)
        lpMenuBar->setGeometry(0, 0, width(), lpMenuBar->height());
}

void DialogFrame::SetClientSize(QSize Size)
{
    lpClient->resize(Size);
    Arrange();
}

void DialogFrame::SetMenuBar(QMenuBar *lpBar)
{
    delete lpMenuBar;
    lpMenuBar = lpBar;
    Arrange();
}

/* The menu bar goes on top and the window grows by its height, so the
   client area keeps its size. */
void DialogFrame::Arrange()
{
    int nBarHeight = 0;
    if (lpMenuBar) {
        nBarHeight = lpMenuBar->sizeHint().height();
        lpMenuBar->setGeometry(0, 0, lpClient->width(), nBarHeight);
        lpMenuBar->show();
    }
    lpClient->move(0, nBarHeight);
    QSize Size(lpClient->width(), lpClient->height() + nBarHeight);
    if (bFixedSize)
        setFixedSize(Size);
    else
        resize(Size);
}

namespace {

/* What the program last asked of a control's enabled state, for when the
   dialog takes input again. */
const char *const PROGRAM_ENABLED_PROPERTY = "win16.enabled";

/* A palette whose disabled colours are its active ones. Every colour of
   every group is set, so that a widget given it keeps this very palette
   (and its cache key) instead of a new copy resolved against its parent's. */
QPalette LooksEnabled(QPalette Palette)
{
    for (int nGroup = 0; nGroup < QPalette::NColorGroups; ++nGroup)
        for (int nRole = 0; nRole < QPalette::NColorRoles; ++nRole) {
            const auto Group = static_cast<QPalette::ColorGroup>(nGroup);
            const auto Role = static_cast<QPalette::ColorRole>(nRole);
            Palette.setBrush(Group, Role, Palette.brush(Group == QPalette::Disabled ? QPalette::Active : Group, Role));
        }
    return Palette;
}

} // namespace

void SetControlEnabled(QWidget *lpControl, bool bEnabled)
{
    lpControl->setProperty(PROGRAM_ENABLED_PROPERTY, bEnabled);
    auto *lpFrame = dynamic_cast<DialogFrame *>(lpControl->window());
    if (!lpFrame || !lpFrame->IsInputBlocked())
        lpControl->setEnabled(bEnabled);
}

/* The parts that take input are disabled one by one; labels and icons,
   which take none, keep their look without a palette's help. */
void DialogFrame::SetInputBlocked(bool bBlocked)
{
    if (bBlocked == bInputBlocked)
        return;
    bInputBlocked = bBlocked;
    if (bBlocked) {
        QList<QWidget *> Parts = lpClient->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (lpMenuBar)
            Parts.append(lpMenuBar);
        /* Let go of the focus first, or disabling the focused control would
           hand it to the next one, which would then report the focus. */
        lpSavedFocus = focusWidget();
        if (lpSavedFocus)
            lpSavedFocus->clearFocus();
        Blocked.clear();
        for (QWidget *lpPart : Parts)
            if (lpPart->isEnabled() && !qobject_cast<QLabel *>(lpPart)) {
                lpPart->setPalette(BlockedLook(lpPart->palette()));
                lpPart->setEnabled(false);
                Blocked.emplace_back(lpPart);
            }
        return;
    }
    for (const QPointer<QWidget> &lpPart : Blocked)
        if (lpPart) {
            lpPart->setPalette(QPalette());
            const QVariant Wanted = lpPart->property(PROGRAM_ENABLED_PROPERTY);
            lpPart->setEnabled(!Wanted.isValid() || Wanted.toBool());
        }
    Blocked.clear();
    if (lpSavedFocus && lpSavedFocus->isEnabled())
        lpSavedFocus->setFocus(Qt::OtherFocusReason);
}

void DialogFrame::ShowMaximizedForProgram()
{
    bMaximizedByProgram = true;
    showMaximized();
}

void DialogFrame::ShowMinimizedForProgram()
{
    bMinimizedByProgram = true;
    showMinimized();
}

void DialogFrame::changeEvent(QEvent *lpEvent)
{
    QWidget::changeEvent(lpEvent);
    if (lpEvent->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates Filling = Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates State = windowState();
    if (!(State & Filling))
        bMaximizedByProgram = false;
    if (!(State & Qt::WindowMinimized))
        bMinimizedByProgram = false;
    Qt::WindowStates Unwanted;
    if ((State & Filling) && !bMaximizeBox && !bMaximizedByProgram)
        Unwanted |= Filling;
    if ((State & Qt::WindowMinimized) && !bMinimizeBox && !bMinimizedByProgram)
        Unwanted |= Qt::WindowMinimized;
    /* Undone once the window system has finished the change it reports. */
    if (Unwanted)
        QMetaObject::invokeMethod(
            this, [this, Unwanted] { setWindowState(windowState() & ~Unwanted); }, Qt::QueuedConnection);
}

void DialogFrame::KeepOnScreen(const QScreen *lpScreen)
{
    if (!lpScreen)
        return;
    const QRect Free = lpScreen->availableGeometry(), Outer = frameGeometry();
    const int x = std::max(Free.left(), std::min(Outer.left(), Free.right() + 1 - Outer.width()));
    const int y = std::max(Free.top(), std::min(Outer.top(), Free.bottom() + 1 - Outer.height()));
    if (x != Outer.left() || y != Outer.top())
        move(x, y);
}

/* The first move after it shows is the window manager's, which has put the
   window in its frame by then: the frame is known, and is kept on the
   screen too. Any later move is the user's own. */
void DialogFrame::moveEvent(QMoveEvent *lpEvent)
{
    QWidget::moveEvent(lpEvent);
    if (!isVisible() || bPlacedInFrame)
        return;
    bPlacedInFrame = true;
    KeepOnScreen(screen());
}

/* The same looks-enabled palette for the same palette at every block: the
   style keeps what it draws in Qt's pixmap cache under the palette's key,
   so a new palette under every modal box would leave new pixmaps there
   each time (16 KB an About box, until the cache's 10 MB were full). */
const QPalette &DialogFrame::BlockedLook(const QPalette &Palette)
{
    auto [It, bNew] = BlockedLooks.try_emplace(Palette.cacheKey());
    if (bNew)
        It->second = LooksEnabled(Palette);
    return It->second;
}

void DialogFrame::closeEvent(QCloseEvent *lpEvent)
{
    /* The dialog decides; its procedure or the dialog manager destroys the
       window if it is to go. */
    lpEvent->ignore();
    OnCloseRequested(hDlg);
}

} // namespace win16
