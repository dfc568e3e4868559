// web_driver.h: the web backend as tests drive it, on a scripted page: its backend.
#ifndef WEB_DRIVER_H
#define WEB_DRIVER_H

#include "driver.h"
#include "web_backend.h"

/* The driver's input is the events a browser's page would queue
   (web_driver.cpp). */
class WebPageDriver : public ScriptedDriver {
public:
    win16::WebBackend &Backend() override;
};

/* The driver, with its backend and page: one of each in a test program. */
WebPageDriver &WebDriver();

#endif
