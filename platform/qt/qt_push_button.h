// qt_push_button.h: the Qt widget behind a push button, which shows the focus as a Windows button does, and the focus mark the layer's own widgets share.
#ifndef WIN16_QT_PUSH_BUTTON_H
#define WIN16_QT_PUSH_BUTTON_H

#include <QPushButton>

class QPainter;
class QStyleOptionButton;

namespace win16 {

/* A push button. With the focus it shows the mark of it, a dotted
   rectangle inside, and is drawn as the dialog's default button, since a
   focused push button is the one Enter presses; a default push button shows
   so only while no other push button of its dialog has the focus. The
   marks do not wait for the keyboard to be used, as Qt's styles do: the
   dialog keyboard moves the focus without Qt seeing a Tab. */
class PushButtonControl : public QPushButton {
public:
    PushButtonControl(const QString &Text, bool bDefault, QWidget *lpParent);

    /* Drawn as the dialog's default button now. */
    bool ShowsAsDefault() const;

protected:
    void paintEvent(QPaintEvent *lpEvent) override;
    void focusInEvent(QFocusEvent *lpEvent) override;
    void focusOutEvent(QFocusEvent *lpEvent) override;

private:
    void UpdateButtonsOfDialog();
    QRectF TextInk(const QStyleOptionButton &Option) const;
    /* Where the focus mark goes, in device pixels, edges included. */
    QRect FocusMarkInDevicePixels(const QStyleOptionButton &Option, qreal nScale) const;
};

/* The focus mark: a rectangle of every other device pixel just inside
   Inside, in the colour of the text on it, so that it shows on light and
   dark alike. */
void DrawFocusMark(QPainter &Painter, const QRect &Inside, const QColor &Ink);

} // namespace win16

#endif
