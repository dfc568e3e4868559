// qt_controls.h: the Qt widgets behind dialogs and controls: the dialog frame, edit fields, and scroll bars as arrows.
#ifndef WIN16_QT_CONTROLS_H
#define WIN16_QT_CONTROLS_H

#include "backend.h"
#include "win16.h"

#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QValidator>
#include <QWidget>

#include <map>
#include <vector>

class QMenuBar;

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

protected:
    void closeEvent(QCloseEvent *lpEvent) override;
    void resizeEvent(QResizeEvent *lpEvent) override;

private:
    void Arrange();
    const QPalette &BlockedLook(const QPalette &Palette);

    HWND hDlg;
    QWidget *lpClient;
    QMenuBar *lpMenuBar = nullptr;
    bool bInputBlocked = false;
    bool bModal = false;
    NoticeWidget *lpNotice;
    QPointer<QWidget> lpSavedFocus;
    std::vector<QPointer<QWidget>> Blocked;
    /* The look a blocked part is given, by the cache key of its own palette. */
    std::map<qint64, QPalette> BlockedLooks;
};

/* Enables or disables a control as the program asks; while its dialog is
   blocked under a modal one, the wish waits until the block ends. */
void SetControlEnabled(QWidget *lpControl, bool bEnabled);

/* The menu bar's style: Alt alone (or F10, which the backend turns into
   it) selects the menu bar for the keyboard, as on Windows, and the
   selected pop-up's title shows highlighted even before it is opened. */
class MenuKeyboardStyle : public QProxyStyle {
public:
    int styleHint(StyleHint Hint, const QStyleOption *lpOption, const QWidget *lpWidget,
                  QStyleHintReturn *lpReturn) const override;
    void drawControl(ControlElement Element, const QStyleOption *lpOption, QPainter *lpPainter,
                     const QWidget *lpWidget) const override;
};

/* An edit field. Whatever is typed, pasted, dropped or set by an assistive
   tool goes through the layer's edit rules: one line, only characters the
   field can show, and, without automatic horizontal scrolling, no more
   than the visible width. A text set by the program stays whole. */
class EditControl : public QLineEdit {
public:
    EditControl(HWND hEdit, DWORD Style, QWidget *lpParent);

    /* The program's own text, shown from its start. */
    void SetProgramText(const QString &Text);
    /* The width the text may take before the field is full. */
    int VisibleTextWidth() const;
    /* The text as it was before the change being validated. */
    const QString &AcceptedText() const { return Accepted; }
    /* The program's own text is being set: it is taken whole, whatever its width. */
    bool IsSettingProgramText() const { return bSettingProgramText; }
    /* Without ES_AUTOHSCROLL the text may not outgrow the visible width. */
    bool IsWidthLimited() const { return bWidthLimited; }
    /* Its dialog takes no input (a modal dialog is up): nothing may change it. */
    bool IsInputBlocked() const;

protected:
    void focusInEvent(QFocusEvent *lpEvent) override;
    void focusOutEvent(QFocusEvent *lpEvent) override;
    void resizeEvent(QResizeEvent *lpEvent) override;

private:
    void FitReadOnlyText();

    HWND hEdit;
    QString Accepted;
    bool bFocusReported = false;
    bool bSettingProgramText = false;
    bool bWidthLimited = false;
};

/* Puts every change of a field's text through the layer's edit rules: it
   takes what the rules take of it, or refuses it when they take nothing. */
class EditRuleValidator : public QValidator {
public:
    explicit EditRuleValidator(EditControl *lpEdit);
    State validate(QString &Input, int &nPos) const override;

private:
    EditControl *lpEdit;
};

/* A scroll bar control. Too short for a thumb, it is a pair of arrows;
   longer, it has a track and a thumb as well. It draws the part pressed and
   tells the layer what the mouse does; the layer sends the codes and the
   repeats. A hold ends at the release, or as soon as the part stops being
   pressed for any other reason (the release taken by a menu, a modal
   dialog, the bar hidden or disabled, the program left). */
class ScrollBarControl : public QWidget {
public:
    ScrollBarControl(HWND hBar, bool bVertical, QWidget *lpParent);

    QSize sizeHint() const override;

    using Part = ScrollPart;
    /* Where each part lies, for drawing, hits and tests. */
    QRect PartRect(Part P) const;
    bool HasThumb() const;

    /* Ends a hold that ends elsewhere than at the bar's own release. */
    void CancelHold();
    /* One step by an arrow, as a click and release on it would send. */
    void Step(bool bUp);
    /* Seen by the application's event filter: an event that ends any hold
       in progress (a release elsewhere, a pop-up shown, the program left). */
    static void NoticeHoldEnd(QObject *lpWatched, QEvent *lpEvent);

protected:
    void paintEvent(QPaintEvent *lpEvent) override;
    void mousePressEvent(QMouseEvent *lpEvent) override;
    void mouseMoveEvent(QMouseEvent *lpEvent) override;
    void mouseReleaseEvent(QMouseEvent *lpEvent) override;
    void hideEvent(QHideEvent *lpEvent) override;
    void changeEvent(QEvent *lpEvent) override;

private:
    void EndHold();
    Part PartAt(QPoint Point) const;
    int Length() const;
    int Breadth() const;
    QRect Along(int nStart, int nSize) const;
    int ThumbPositionAt(QPoint Point) const;

    HWND hBar;
    bool bVertical;
    Part Pressed = Part::None;
    bool bPressedUnderMouse = false;
    int nPosition = 0;
    int nDragPosition = 0;
    int nDragOffset = 0;
    /* The bar whose part is pressed: one mouse, one hold. */
    static QPointer<ScrollBarControl> lpHeld;
};

} // namespace win16

#endif
