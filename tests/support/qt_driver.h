// qt_driver.h: the window backend as tests drive it, on Qt's offscreen platform: its backend, and the widgets that show its windows.
#ifndef QT_DRIVER_H
#define QT_DRIVER_H

#include "driver.h"
#include "qt_backend.h"

class QWidget;

/* The driver's input is Qt events sent the way a user's would come
   (qt_driver.cpp). */
class QtWindowDriver : public Driver {
public:
    win16::QtBackend &Backend() override { return *lpBackend; }
    /* The backend main() made once Qt had started, for the whole run. */
    void Use(win16::QtBackend &Made) { lpBackend = &Made; }

private:
    win16::QtBackend *lpBackend = nullptr;
};

/* The driver: one in a test program, on its one Qt backend. */
QtWindowDriver &QtDriver();

/* The widget that shows a window of the layer. */
QWidget *WidgetOf(HWND hWnd);

#endif
