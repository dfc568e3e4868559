// message_box_conformance.cpp: message boxes on every backend: which key gives which answer for each style.
#include "conformance.h"

namespace {

using MessageBoxConformance = Conformance;

TEST_P(MessageBoxConformance, EachStyleIsAnsweredByItsKeys)
{
    HWND hOwner = Open("velmora");
    for (const MessageBoxCase &Case : MESSAGE_BOX_CASES) {
        D().WhenWaiting([&] { D().Press(Case.Keys); });
        EXPECT_EQ(Case.nAnswer, MessageBox(hOwner, "Go on?", "Question", Case.fuStyle)) << Case.lpName;
        D().Pump(hOwner);
    }
    EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "the box's keys press no button of its owner";
}

} // namespace

CONFORMANCE_SUITE(MessageBoxConformance);
