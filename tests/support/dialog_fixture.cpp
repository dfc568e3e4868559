// dialog_fixture.cpp: the fixture's set-up, tear-down and dialogs, and the loop of the test that runs now.
#include "dialog_fixture.h"

#include "run.h"

namespace {

Driver *lpRunning = nullptr;

} // namespace

DialogFixture::DialogFixture(Driver &On) : Used(On) { lpRunning = &On; }

DialogFixture::~DialogFixture() { lpRunning = nullptr; }

void DialogFixture::SetUp()
{
    lpBefore = win16::CurrentBackend();
    win16::SetBackend(&D().Backend());
    D().Reset();
    Log.clear();
    Answer = nullptr;
}

void DialogFixture::TearDown()
{
    for (HWND hDlg : Opened)
        DestroyWindow(hDlg);
    D().Reset();
    D().Pump(0);
    Answer = nullptr;
    win16::SetBackend(lpBefore);
}

HWND DialogFixture::Open(const char *lpName, const char *lpMenu)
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

int Pump(HWND hDlg)
{
    if (!lpRunning) {
        ADD_FAILURE() << "Pump runs the loop of a DialogFixture test, and none runs";
        return -1;
    }
    return lpRunning->Pump(hDlg);
}
