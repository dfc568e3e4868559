// conformance.cpp: the drivers every conformance test runs on, and an item's text.
#include "conformance.h"

#include "qt_driver.h"
#include "tty_driver.h"
#include "web_driver.h"

std::vector<Driver *> EveryDriver() { return {&QtDriver(), &TtyDriver(), &WebDriver()}; }

std::string ItemText(HWND hDlg, int nId)
{
    char szText[256];
    GetDlgItemText(hDlg, nId, szText, sizeof szText);
    return szText;
}
