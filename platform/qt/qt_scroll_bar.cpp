// qt_scroll_bar.cpp: scroll bars that draw their parts and tell the layer what the mouse does to them.
#include "qt_scroll_bar.h"

#include "qt_push_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace win16 {

namespace {

/* The range the thumb moves over; the program never sets one. */
constexpr int THUMB_RANGE = 100;

} // namespace

ScrollBarControl::ScrollBarControl(HWND hBar, bool bVertical, QWidget *lpParent)
    : QWidget(lpParent), hBar(hBar), bVertical(bVertical)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize ScrollBarControl::sizeHint() const
{
    int nExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return bVertical ? QSize(nExtent, 2 * nExtent) : QSize(2 * nExtent, nExtent);
}

int ScrollBarControl::Length() const { return bVertical ? height() : width(); }

int ScrollBarControl::Breadth() const { return bVertical ? width() : height(); }

QRect ScrollBarControl::Along(int nStart, int nSize) const
{
    return bVertical ? QRect(0, nStart, width(), nSize) : QRect(nStart, 0, nSize, height());
}

/* Arrows are square, or share the length when it is shorter than two;
   a thumb, as long as the bar is broad, needs room between them. */
bool ScrollBarControl::HasThumb() const { return Length() >= 3 * Breadth(); }

QRect ScrollBarControl::PartRect(Part P) const
{
    int nArrow = std::min(Breadth(), Length() / 2);
    int nTrackStart = nArrow, nTrackEnd = Length() - nArrow;
    int nThumb = Breadth();
    int nTravel = nTrackEnd - nTrackStart - nThumb;
    int nShown = Pressed == Part::Thumb ? nDragPosition : nPosition;
    int nThumbStart = nTrackStart + (nTravel > 0 ? nTravel * nShown / THUMB_RANGE : 0);
    switch (P) {
    case Part::LineUp:
        return Along(0, nArrow);
    case Part::LineDown:
        return Along(Length() - nArrow, nArrow);
    case Part::PageUp:
        return HasThumb() ? Along(nTrackStart, nThumbStart - nTrackStart) : QRect();
    case Part::PageDown:
        return HasThumb() ? Along(nThumbStart + nThumb, nTrackEnd - nThumbStart - nThumb) : QRect();
    case Part::Thumb:
        return HasThumb() ? Along(nThumbStart, nThumb) : QRect();
    case Part::None:
        break;
    }
    return QRect();
}

ScrollBarControl::Part ScrollBarControl::PartAt(QPoint Point) const
{
    for (Part P : {Part::LineUp, Part::LineDown, Part::Thumb, Part::PageUp, Part::PageDown})
        if (PartRect(P).contains(Point))
            return P;
    return Part::None;
}

void ScrollBarControl::paintEvent(QPaintEvent *)
{
    QPainter Painter(this);
    QStyleOption Base;
    Base.initFrom(this);
    Painter.fillRect(rect(), QBrush(palette().color(QPalette::Mid), Qt::Dense4Pattern));
    Painter.fillRect(rect(), QBrush(palette().color(QPalette::Button), Qt::Dense6Pattern));

    auto DrawButton = [&](Part P, QStyle::PrimitiveElement Arrow) {
        QStyleOptionButton Button;
        Button.initFrom(this);
        Button.rect = PartRect(P);
        Button.state |= QStyle::State_Raised;
        if (Pressed == P && bPressedUnderMouse)
            Button.state = (Button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &Button, &Painter, this);
        if (Arrow != QStyle::PE_CustomBase) {
            QStyleOption Indicator = Button;
            int nInset = std::max(2, Button.rect.width() / 5);
            Indicator.rect = Button.rect.adjusted(nInset, nInset, -nInset, -nInset);
            style()->drawPrimitive(Arrow, &Indicator, &Painter, this);
        }
    };
    DrawButton(Part::LineUp, bVertical ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowLeft);
    DrawButton(Part::LineDown, bVertical ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight);
    if (HasThumb())
        DrawButton(Part::Thumb, QStyle::PE_CustomBase);
    if (Pressed == Part::PageUp || Pressed == Part::PageDown)
        Painter.fillRect(PartRect(Pressed), palette().color(QPalette::Dark));
    /* The program may give a bar the focus; it shows it as a button does. */
    if (hasFocus())
        DrawFocusMark(Painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::ButtonText));
}

void ScrollBarControl::focusInEvent(QFocusEvent *lpEvent)
{
    QWidget::focusInEvent(lpEvent);
    update();
}

void ScrollBarControl::focusOutEvent(QFocusEvent *lpEvent)
{
    QWidget::focusOutEvent(lpEvent);
    update();
}

int ScrollBarControl::ThumbPositionAt(QPoint Point) const
{
    int nArrow = std::min(Breadth(), Length() / 2);
    int nTravel = Length() - 2 * nArrow - Breadth();
    if (nTravel <= 0)
        return 0;
    int nAt = (bVertical ? Point.y() : Point.x()) - nDragOffset - nArrow;
    return std::clamp(nAt * THUMB_RANGE / nTravel, 0, THUMB_RANGE);
}

void ScrollBarControl::mousePressEvent(QMouseEvent *lpEvent)
{
    if (lpEvent->button() != Qt::LeftButton || Pressed != Part::None)
        return;
    Pressed = PartAt(lpEvent->position().toPoint());
    bPressedUnderMouse = true;
    if (Pressed == Part::None)
        return;
    lpBarHeld = this;
    update();
    if (Pressed == Part::Thumb) {
        QRect Thumb = PartRect(Part::Thumb);
        nDragOffset = bVertical ? lpEvent->position().toPoint().y() - Thumb.top() : lpEvent->position().toPoint().x() - Thumb.left();
        nDragPosition = nPosition;
    }
    OnScrollPressed(hBar, Pressed, nPosition);
}

void ScrollBarControl::mouseMoveEvent(QMouseEvent *lpEvent)
{
    if (Pressed == Part::Thumb) {
        int nAt = ThumbPositionAt(lpEvent->position().toPoint());
        if (nAt != nDragPosition) {
            nDragPosition = nAt;
            update();
            OnThumbMoved(hBar, nDragPosition);
        }
        return;
    }
    bool bUnder = Pressed != Part::None && PartAt(lpEvent->position().toPoint()) == Pressed;
    if (bUnder != bPressedUnderMouse) {
        bPressedUnderMouse = bUnder;
        update();
        OnScrollPointerOver(hBar, bUnder);
    }
}

void ScrollBarControl::mouseReleaseEvent(QMouseEvent *lpEvent)
{
    if (lpEvent->button() != Qt::LeftButton || Pressed == Part::None)
        return;
    EndHold();
    OnScrollReleased(hBar);
}

void ScrollBarControl::Step(bool bUp) { OnScrollStep(hBar, bUp); }

/* The part stops being pressed, whatever the reason. */
void ScrollBarControl::EndHold()
{
    Pressed = Part::None;
    if (lpBarHeld == this)
        lpBarHeld = nullptr;
    update();
}

/* A hold that ends without the bar's own release (the release went to a
   menu, the dialog stopped taking input, the bar went away). */
void ScrollBarControl::CancelHold()
{
    if (Pressed == Part::None)
        return;
    EndHold();
    OnScrollHoldLost();
}

void ScrollBarControl::hideEvent(QHideEvent *lpEvent)
{
    QWidget::hideEvent(lpEvent);
    CancelHold();
}

void ScrollBarControl::changeEvent(QEvent *lpEvent)
{
    QWidget::changeEvent(lpEvent);
    if (lpEvent->type() == QEvent::EnabledChange && !isEnabled())
        CancelHold();
}

void ScrollBarControl::NoticeHoldEnd(QObject *lpWatched, QEvent *lpEvent)
{
    if (!lpBarHeld)
        return;
    switch (lpEvent->type()) {
    case QEvent::MouseButtonRelease:
        /* The button came up somewhere else: a menu or another window took
           the mouse while it was down. */
        if (lpWatched != lpBarHeld.data() && static_cast<QMouseEvent *>(lpEvent)->button() == Qt::LeftButton)
            lpBarHeld->CancelHold();
        break;
    case QEvent::Show:
        if (lpWatched->isWidgetType() && static_cast<QWidget *>(lpWatched)->windowType() == Qt::Popup)
            lpBarHeld->CancelHold();
        break;
    case QEvent::ApplicationDeactivate:
        lpBarHeld->CancelHold();
        break;
    default:
        break;
    }
}

QPointer<ScrollBarControl> ScrollBarControl::lpBarHeld;

} // namespace win16
