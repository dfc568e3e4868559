// qt_accessibility.h: how the program and the layer's own Qt widgets show on the accessibility bus: the application by its name, dialogs as dialogs without their decoration, edit fields written as typed, scroll bars with their arrows as actions, and a notice that speaks announcements.
//
// Qt's widgets (push buttons, labels) bring their own interfaces; these
// are for the widgets the layer draws itself, which Qt would otherwise show
// as nameless fillers, and for edit fields, whose writes from assistive
// tools must follow the layer's rules as typing does.
#ifndef WIN16_QT_ACCESSIBILITY_H
#define WIN16_QT_ACCESSIBILITY_H

#include <QString>
#include <QWidget>

namespace win16 {

/* Puts the layer's interfaces in Qt's accessibility factory, and the
   guard of the accessibility bus in front of Qt's bridge; once. */
void InstallAccessibility();

/* Puts a guard in front of Qt's AT-SPI bridge, once the bridge is on the
   bus: it keeps text ranges to the text, takes no more characters than an
   insert sent, and answers a refused write or action with a refusal
   (qt_accessibility_bus.cpp). */
void GuardAccessibilityBus();

/* The application's name on the bus, which screen readers speak and title
   their settings for it with; the desktop's id, which the window class
   and app id carry, is no name for a person. */
void SetAccessibleApplicationName(const QString &Name);

/* A widget that is only decoration (an unnamed icon): assistive tools do
   not see it among its dialog's controls. */
void MarkDecorative(QWidget *lpWidget);

/* A dialog's voice for announcements: an accessible notification of no
   size, which speaks its text when it shows. */
class NoticeWidget : public QWidget {
public:
    explicit NoticeWidget(QWidget *lpParent);
    void Announce(const QString &Text);
    /* How many announcements it has made; the last is its accessible name. */
    int Count() const { return nCount; }

private:
    int nCount = 0;
};

} // namespace win16

#endif
