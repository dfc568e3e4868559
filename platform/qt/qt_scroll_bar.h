// qt_scroll_bar.h: the Qt widget behind a scroll bar: a pair of arrows, or a track and a thumb between them when it is long enough.
#ifndef WIN16_QT_SCROLL_BAR_H
#define WIN16_QT_SCROLL_BAR_H

#include "backend.h"
#include "win16.h"

#include <QPointer>
#include <QWidget>

namespace win16 {

/* A scroll bar control. Too short for a thumb, it is a pair of arrows;
   longer, it has a track and a thumb as well. It draws the part pressed and
   tells the layer what the mouse does; the layer sends the codes and the
   repeats. A hold ends at the release, or as soon as the part stops being
   pressed for any other reason (the release taken by a menu, a modal
   dialog, the bar hidden or disabled, the program left). It takes the focus
   only from the program, and shows it with the push buttons' focus mark. */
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
    void focusInEvent(QFocusEvent *lpEvent) override;
    void focusOutEvent(QFocusEvent *lpEvent) override;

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
    static QPointer<ScrollBarControl> lpBarHeld;
};

} // namespace win16

#endif
