// conformance.h: the fixture every conformance test runs in, once with each backend's driver.
#ifndef CONFORMANCE_H
#define CONFORMANCE_H

#include "dialog_fixture.h"
#include "velmora_ids.h"
#include "conformance_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class Conformance : public DialogFixture, public ::testing::WithParamInterface<Driver *> {
protected:
    Conformance() : DialogFixture(*GetParam()) {}
};

/* An item's text, as the program reads it. */
std::string ItemText(HWND hDlg, int nId);

/* The drivers of every backend, each test run once with each. */
std::vector<Driver *> EveryDriver();

#define CONFORMANCE_SUITE(Suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(EveryDriver()),                                      \
                             [](const ::testing::TestParamInfo<Driver *> &Info) { return std::string(Info.param->Name()); })

#endif
