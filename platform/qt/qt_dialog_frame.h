// qt_dialog_frame.h: the Qt window behind a dialog: the client area that holds its controls, the menu bar above it, and its input blocked under a modal dialog.
#ifndef WIN16_QT_DIALOG_FRAME_H
#define WIN16_QT_DIALOG_FRAME_H

#include "win16.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class QMenuBar;
class QScreen;

namespace win16 {

class NoticeWidget;

/* A dialog's top-level window: an optional menu bar above the client area,
   which holds the controls at fixed places. Closing it asks the dialog. */
class DialogFrame : public QWidget {
public:
    DialogFrame(HWND hDlg, QWidget *lpOwner, Qt::WindowFlags Flags);

    HWND Handle() const { return hDlg; }
    /* Run by DialogBox: its owner waits for it. */
    bool IsModal() const { return bModal; }
    void SetModal(bool bIsModal) { bModal = bIsModal; }
    /* Speaks a text to assistive technology, without moving the focus. */
    void Announce(const QString &Text);
    const NoticeWidget *Notice() const { return lpNotice; }
    QWidget *Client() const { return lpClient; }
    QMenuBar *MenuBar() const { return lpMenuBar; }
    /* Replaces the menu bar (nullptr removes it); the client keeps its size. */
    void SetMenuBar(QMenuBar *lpBar);
    void SetClientSize(QSize Size);

    /* Under a modal dialog its owner takes no input from any source: the
       controls that take input and the menu bar are disabled, so that
       assistive tools see them so too, yet keep their look; the control
       that had the focus gets it back afterwards. */
    void SetInputBlocked(bool bBlocked);
    bool IsInputBlocked() const { return bInputBlocked; }
    /* Without a sizing border the window keeps the size of its contents. */
    bool bFixedSize = false;
    /* Without a maximize box the user cannot make the window fill the
       screen: the frame's hints offer no maximize, and a maximize or full
       screen that the window manager does anyway (some offer one for every
       window they can resize, whatever the hints say) is undone at once. */
    bool bMaximizeBox = false;
    /* So without a minimize box: a window manager that offers a minimize
       anyway (openbox does, to a dialog), and hides the dialog's owner with
       it, would leave the program with no window to show and, with no task
       bar, no way to bring one back. */
    bool bMinimizeBox = false;
    /* The program may still show it maximized or minimized, as on Windows. */
    void ShowMaximizedForProgram();
    void ShowMinimizedForProgram();

    /* Moves the window, its frame included as far as the window system has
       told it, wholly onto its screen's free area where it fits there, and
       else so that its top-left corner shows. Done where it is made, and
       once more when the window manager has placed it in its frame. */
    void KeepOnScreen(const QScreen *lpScreen);

protected:
    void closeEvent(QCloseEvent *lpEvent) override;
    void resizeEvent(QResizeEvent *lpEvent) override;
    void changeEvent(QEvent *lpEvent) override;
    void moveEvent(QMoveEvent *lpEvent) override;

private:
    void Arrange();
    const QPalette &BlockedLook(const QPalette &Palette);

    HWND hDlg;
    QWidget *lpClient;
    QMenuBar *lpMenuBar = nullptr;
    bool bInputBlocked = false;
    bool bModal = false;
    bool bMaximizedByProgram = false;
    bool bMinimizedByProgram = false;
    bool bPlacedInFrame = false;
    NoticeWidget *lpNotice;
    QPointer<QWidget> lpSavedFocus;
    std::vector<QPointer<QWidget>> Blocked;
    /* The look a blocked part is given, by the cache key of its own palette. */
    std::map<qint64, QPalette> BlockedLooks;
};

/* Enables or disables a control as the program asks; while its dialog is
   blocked under a modal one, the wish waits until the block ends. */
void SetControlEnabled(QWidget *lpControl, bool bEnabled);

} // namespace win16

#endif
