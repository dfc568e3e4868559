// dialog_fixture.h: the one fixture of the layer's tests, on any backend: dialogs of the test resources opened through a driver, the recording procedure reset, everything closed afterwards.
#ifndef DIALOG_FIXTURE_H
#define DIALOG_FIXTURE_H

#include "driver.h"
#include "recording_proc.h"

#include <gtest/gtest.h>

#include <vector>

/* A test on one driver's backend: it is the layer's backend while the test
   runs, and the recording procedure starts with nothing seen and no
   answers set. */
class DialogFixture : public ::testing::Test {
protected:
    explicit DialogFixture(Driver &On);
    ~DialogFixture() override;
    void SetUp() override;
    void TearDown() override;
    /* A dialog of the test resources (with a menu, when named), shown and
       focused, its messages so far forgotten; destroyed afterwards. */
    HWND Open(const char *lpName, const char *lpMenu = nullptr);
    Driver &D() { return Used; }

    std::vector<HWND> Opened;

private:
    Driver &Used;
    win16::Backend *lpBefore = nullptr;
};

/* Runs the loop on the driver of the test that runs now (Driver::Pump). */
int Pump(HWND hDlg);

#endif
