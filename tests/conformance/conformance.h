// conformance.h: the fixture every conformance test runs in, once with each backend's driver.
#ifndef CONFORMANCE_H
#define CONFORMANCE_H

#include "driver.h"
#include "recording_proc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class Conformance : public ::testing::TestWithParam<Driver *> {
protected:
    void SetUp() override;
    void TearDown() override;
    /* A dialog of the test resources (with a menu, when named), shown and
       focused, its messages so far forgotten; destroyed afterwards. */
    HWND Open(const char *lpName, const char *lpMenu = nullptr);
    Driver &D() { return *GetParam(); }

    std::vector<HWND> Opened;

private:
    win16::Backend *lpBefore = nullptr;
};

/* An item's text, as the program reads it. */
std::string ItemText(HWND hDlg, int nId);

/* The drivers of every backend, each test run once with each. */
std::vector<Driver *> EveryDriver();

#define CONFORMANCE_SUITE(Suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(EveryDriver()),                                      \
                             [](const ::testing::TestParamInfo<Driver *> &Info) { return std::string(Info.param->Name()); })

#endif
