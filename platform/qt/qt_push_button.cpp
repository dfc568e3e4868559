// qt_push_button.cpp: push buttons that show the focus and the default border as Windows does, and the dotted focus mark.
#include "qt_push_button.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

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

namespace {

/* How many device pixels a pixel of the widget's is (3 at QT_SCALE_FACTOR=3). */
qreal DeviceScale(const QPainter &Painter) { return Painter.deviceTransform().m11(); }

/* A rectangle of the widget's pixels in device pixels, edges included. */
QRect InDevicePixels(const QRect &Logical, qreal nScale)
{
    return QRect(QPoint(qRound(Logical.left() * nScale), qRound(Logical.top() * nScale)),
                 QPoint(qRound((Logical.right() + 1) * nScale) - 1, qRound((Logical.bottom() + 1) * nScale) - 1));
}

/* The dots of the mark, on device pixels: at every scale as fine as a
   Windows focus rectangle. */
void DrawDots(QPainter &Painter, const QRect &Device, qreal nScale, const QColor &Ink)
{
    if (Device.width() < 2 || Device.height() < 2)
        return;
    Painter.save();
    Painter.setPen(Qt::NoPen);
    Painter.scale(1 / nScale, 1 / nScale);
    auto Dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            Painter.fillRect(x, y, 1, 1, Ink);
    };
    for (int x = Device.left(); x <= Device.right(); ++x) {
        Dot(x, Device.top());
        Dot(x, Device.bottom());
    }
    for (int y = Device.top() + 1; y < Device.bottom(); ++y) {
        Dot(Device.left(), y);
        Dot(Device.right(), y);
    }
    Painter.restore();
}

} // namespace

/* Where the style draws the label's ink: its text laid out as the style
   lays it out, centred in the contents, less the glyphs' bearings. */
QRectF PushButtonControl::TextInk(const QStyleOptionButton &Option) const
{
    const QRect Contents = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this);
    const QFontMetricsF Metrics(font(), this);
    const QString Shown = QString(text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const QRectF Line = Metrics.boundingRect(QRectF(Contents), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    return Metrics.tightBoundingRect(Shown).translated(Line.left(), Line.top() + Metrics.ascent());
}

/* The mark goes where the style puts it, moved out wherever the text's ink
   comes within a device pixel of it, as far as the face lets it: a label
   that fills its button (Calculate, drawn at three times the size) keeps
   it clear. */
QRect PushButtonControl::FocusMarkInDevicePixels(const QStyleOptionButton &Option, qreal nScale) const
{
    const QRect Focus = InDevicePixels(style()->subElementRect(QStyle::SE_PushButtonFocusRect, &Option, this), nScale);
    const QRect Face = InDevicePixels(style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this), nScale);
    const QRectF Ink = TextInk(Option);
    if (text().isEmpty() || Ink.isEmpty())
        return Focus;
    const int nInkLeft = qFloor(Ink.left() * nScale), nInkRight = qCeil(Ink.right() * nScale) - 1;
    const int nInkTop = qFloor(Ink.top() * nScale), nInkBottom = qCeil(Ink.bottom() * nScale) - 1;
    return QRect(QPoint(std::max(Face.left(), std::min(Focus.left(), nInkLeft - 2)),
                        std::max(Face.top(), std::min(Focus.top(), nInkTop - 2))),
                 QPoint(std::min(Face.right(), std::max(Focus.right(), nInkRight + 2)),
                        std::min(Face.bottom(), std::max(Focus.bottom(), nInkBottom + 2))));
}

void PushButtonControl::paintEvent(QPaintEvent *)
{
    QStylePainter Painter(this);
    QStyleOptionButton Option;
    initStyleOption(&Option);
    Option.features.setFlag(QStyleOptionButton::DefaultButton, ShowsAsDefault() && isEnabled());
    Painter.drawControl(QStyle::CE_PushButton, Option);
    if (hasFocus()) {
        const qreal nScale = DeviceScale(Painter);
        DrawDots(Painter, FocusMarkInDevicePixels(Option, nScale), nScale, palette().color(QPalette::ButtonText));
    }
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
    const qreal nScale = DeviceScale(Painter);
    DrawDots(Painter, InDevicePixels(Inside, nScale), nScale, Ink);
}

} // namespace win16
