// qt_push_button.cpp: push buttons that show the focus and the default border as Windows does, and the dotted focus mark.
#include "qt_push_button.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace win16 {

PushButtonControl::PushButtonControl(const QString &Text, bool bDefault, QWidget *lpParent) : QPushButton(Text, lpParent)
{
    setAutoDefault(false);
    setDefault(bDefault);
}

bool PushButtonControl::ShowsAsDefault() const
{
    if (hasFocus())
        return true;
    const auto *lpFocused = dynamic_cast<const PushButtonControl *>(QApplication::focusWidget());
    return isDefault() && !(lpFocused && lpFocused->window() == window());
}

void PushButtonControl::paintEvent(QPaintEvent *)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.features.setFlag(QStyleOptionButton::DefaultButton, ShowsAsDefault() && isEnabled());
    Painter.drawControl(QStyle::CE_PushButton, Option);
    if (hasFocus())
        DrawFocusMark(Painter, style()->subElementRect(QStyle::SE_PushButtonFocusRect, &Option, this),
                      palette().color(QPalette::ButtonText));
}

/* The focus coming or going moves the default border between the buttons. */
void PushButtonControl::focusInEvent(QFocusEvent *lpEvent)
{
    QPushButton::focusInEvent(lpEvent);
    UpdateButtonsOfDialog();
}

void PushButtonControl::focusOutEvent(QFocusEvent *lpEvent)
{
    QPushButton::focusOutEvent(lpEvent);
    UpdateButtonsOfDialog();
}

void PushButtonControl::UpdateButtonsOfDialog()
{
    for (PushButtonControl *lpButton : window()->findChildren<PushButtonControl *>())
        lpButton->update();
}

void DrawFocusMark(QPainter &Painter, const QRect &Inside, const QColor &Ink)
{
    if (Inside.width() < 2 || Inside.height() < 2)
        return;
    Painter.save();
    Painter.setPen(Qt::NoPen);
    auto Dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            Painter.fillRect(x, y, 1, 1, Ink);
    };
    for (int x = Inside.left(); x <= Inside.right(); ++x) {
        Dot(x, Inside.top());
        Dot(x, Inside.bottom());
    }
    for (int y = Inside.top() + 1; y < Inside.bottom(); ++y) {
        Dot(Inside.left(), y);
        Dot(Inside.right(), y);
    }
    Painter.restore();
}

} // namespace win16
