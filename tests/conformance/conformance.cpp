// conformance.cpp: the fixture's set-up and tear-down, the drivers it runs on, and an item's text.
#include "conformance.h"

#include "qt_driver.h"
#include "run.h"
#include "tty_driver.h"
#include "web_driver.h"

std::vector<Driver *> EveryDriver() { return {&QtDriver(), &TtyDriver(), &WebDriver()}; }

std::string ItemText(HWND hDlg, int nId)
{
    char szText[256];
    GetDlgItemText(hDlg, nId, szText, sizeof szText);
    return szText;
}

void Conformance::SetUp()
{
    lpBefore = win16::CurrentBackend();
    win16::SetBackend(&D().Backend());
    D().Reset();
    Log.clear();
    Answer = nullptr;
}

void Conformance::TearDown()
{
    for (HWND hDlg : Opened)
        DestroyWindow(hDlg);
    D().Reset();
    D().Pump(0);
    Answer = nullptr;
    win16::SetBackend(lpBefore);
}

HWND Conformance::Open(const char *lpName, const char *lpMenu)
{
    HWND hDlg = CreateDialog(Instance(), lpName, 0, RecordingProc);
    if (hDlg) {
        Opened.push_back(hDlg);
        if (lpMenu)
            SetMenu(hDlg, LoadMenu(Instance(), lpMenu));
        ShowWindow(hDlg, SW_SHOWNORMAL);
        D().Activate(hDlg);
        D().Pump(hDlg);
        Log.clear();
    }
    return hDlg;
}
