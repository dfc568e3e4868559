// message_box_conformance.cpp: message boxes on every backend: which key gives which answer for each style.
#include "conformance.h"

namespace {

using MessageBoxConformance = Conformance;

/* Enter answers the default, Escape the box's close answer (nothing when
   a button must be chosen), Tab and the arrows move between the buttons,
   Space presses the focused one, and a button's letter chooses it. */
TEST_P(MessageBoxConformance, EachStyleIsAnsweredByItsKeys)
{
    const struct {
        UINT fuStyle;
        std::vector<KeyPress> Keys;
        int nAnswer;
    } Cases[] = {
        {MB_OK, {{VK_ESCAPE}}, IDOK},
        {MB_OK | MB_ICONHAND, {{VK_RETURN}}, IDOK},
        {MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        {MB_OKCANCEL, {{VK_TAB}, {VK_RETURN}}, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN}}, IDCANCEL},
        {MB_YESNO, {{VK_ESCAPE}, {'N'}}, IDNO},
        {MB_YESNO | MB_ICONQUESTION, {{VK_RETURN}}, IDYES},
        {MB_YESNOCANCEL, {{VK_RIGHT}, {VK_SPACE}}, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {{VK_RETURN}}, IDCANCEL},
        {MB_RETRYCANCEL, {{VK_RETURN}}, IDRETRY},
        {MB_ABORTRETRYIGNORE, {{VK_LEFT}, {VK_RETURN}}, IDIGNORE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {{VK_ESCAPE}, {VK_RETURN}}, IDRETRY},
    };
    HWND hOwner = Open("velmora");
    for (const auto &Case : Cases) {
        D().WhenWaiting([&] { D().Press(Case.Keys); });
        EXPECT_EQ(Case.nAnswer, MessageBox(hOwner, "Go on?", "Question", Case.fuStyle)) << "style " << Case.fuStyle;
        D().Pump(hOwner);
    }
    EXPECT_TRUE(Commands(BN_CLICKED).empty()) << "the box's keys press no button of its owner";
}

} // namespace

CONFORMANCE_SUITE(MessageBoxConformance);
