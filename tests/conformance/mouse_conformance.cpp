// mouse_conformance.cpp: clicks, scroll bars and waiting on every backend: codes, repeats, when a hold ends, input under a modal box, the loops.
#include "conformance.h"

#include "velmora_ids.h"

#include <functional>

using win16::ScrollPart;

namespace {

using MouseConformance = Conformance;

struct ScrollCall {
    WPARAM wCode;
    HWND hBar;
    int nPosition;
    bool operator==(const ScrollCall &) const = default;
};

std::vector<ScrollCall> ScrollCalls()
{
    std::vector<ScrollCall> Calls;
    for (const Received &R : Sent(WM_VSCROLL))
        Calls.push_back({R.wParam, HIWORD(R.lParam), LOWORD(R.lParam)});
    return Calls;
}

std::vector<WPARAM> Codes()
{
    std::vector<WPARAM> Result;
    for (const ScrollCall &C : ScrollCalls())
        Result.push_back(C.wCode);
    return Result;
}

TEST_P(MouseConformance, AClickedButtonTakesTheFocusAndSendsBnClickedWithItsHandle)
{
    HWND hDlg = Open("velmora");
    HWND hCalculate = GetDlgItem(hDlg, IDC_CALCULATE);
    D().Click(hCalculate);
    std::vector<Received> Clicked = Commands(BN_CLICKED);
    ASSERT_EQ(1u, Clicked.size());
    EXPECT_EQ(IDC_CALCULATE, Clicked[0].wParam);
    EXPECT_EQ(hCalculate, LOWORD(Clicked[0].lParam));
    EXPECT_EQ(hCalculate, GetFocus());
}

TEST_P(MouseConformance, SpinArrowsSendLineCodesWithTheBarsHandleThenEndScroll)
{
    HWND hDlg = Open("velmora");
    for (int nBar : {IDC_FWDSPIN, IDC_REVSPIN}) {
        HWND hBar = GetDlgItem(hDlg, nBar);
        Log.clear();
        for (ScrollPart Arrow : {ScrollPart::LineUp, ScrollPart::LineDown}) {
            D().PressPart(hBar, Arrow);
            D().ReleasePart(hBar, Arrow);
        }
        std::vector<ScrollCall> Expected = {
            {SB_LINEUP, hBar, 0}, {SB_ENDSCROLL, hBar, 0}, {SB_LINEDOWN, hBar, 0}, {SB_ENDSCROLL, hBar, 0}};
        EXPECT_EQ(Expected, ScrollCalls()) << nBar;
    }
}

TEST_P(MouseConformance, AHeldArrowRepeatsAfterAPauseThenQuickly)
{
    HWND hDlg = Open("velmora");
    HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
    D().PressPart(hBar, ScrollPart::LineUp);
    D().Wait(hDlg, 349);
    EXPECT_EQ(1u, ScrollCalls().size()) << "no repeat before the pause is over";
    D().Wait(hDlg, 1);
    EXPECT_EQ(2u, ScrollCalls().size()) << "the first repeat at the end of the pause";
    D().Wait(hDlg, 100);
    D().ReleasePart(hBar, ScrollPart::LineUp);
    EXPECT_EQ((std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}), Codes());
}

/* A held arrow stops the moment it stops being pressed, whatever the
   reason: SB_ENDSCROLL, then no more steps, though the release comes later. */
TEST_P(MouseConformance, AHoldEndsWhenTheArrowStopsBeingPressedForAnyReason)
{
    const struct {
        const char *lpName;
        std::function<void(Driver &, HWND hDlg)> End, Undo;
    } Cases[] = {
        {"F10 selects the menu bar", [](Driver &D, HWND) { D.Press(VK_F10); },
         [](Driver &D, HWND) { D.Press(VK_ESCAPE); }},
        {"Alt+H opens a menu", [](Driver &D, HWND) { D.Press('H', ALT); },
         [](Driver &D, HWND) {
             D.Press(VK_ESCAPE);
             D.Press(VK_ESCAPE);
         }},
        {"a modal dialog disables it", [](Driver &, HWND hDlg) { EnableWindow(hDlg, FALSE); },
         [](Driver &, HWND hDlg) { EnableWindow(hDlg, TRUE); }},
        {"the bar hidden", [](Driver &, HWND hDlg) { ShowWindow(GetDlgItem(hDlg, IDC_FWDSPIN), SW_HIDE); },
         [](Driver &, HWND hDlg) { ShowWindow(GetDlgItem(hDlg, IDC_FWDSPIN), SW_SHOW); }},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = Open("velmora", "VSWR");
        HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
        D().PressPart(hBar, ScrollPart::LineUp);
        D().Wait(hDlg, 400);
        Case.End(D(), hDlg);
        D().Wait(hDlg, 50);
        const size_t nAtEnd = ScrollCalls().size();
        D().Wait(hDlg, 450);
        std::vector<WPARAM> Seen = Codes();
        EXPECT_EQ(nAtEnd, Seen.size()) << Case.lpName << ": no step after the hold ended";
        ASSERT_GE(Seen.size(), 3u) << Case.lpName;
        EXPECT_EQ(SB_LINEUP, Seen[Seen.size() - 2]) << Case.lpName;
        EXPECT_EQ(SB_ENDSCROLL, Seen.back()) << Case.lpName;
        Case.Undo(D(), hDlg);
        D().ReleasePart(hBar, ScrollPart::LineUp);
        EXPECT_EQ(Seen.size(), ScrollCalls().size()) << Case.lpName << ": the late release sends nothing";
        DestroyWindow(hDlg);
        Opened.clear();
        Log.clear();
    }
}

TEST_P(MouseConformance, ABarWithATrackSendsPageAndThumbCodes)
{
    HWND hDlg = Open("keys");
    HWND hBar = GetDlgItem(hDlg, 202);
    D().PressPart(hBar, ScrollPart::PageDown);
    D().ReleasePart(hBar, ScrollPart::PageDown);
    D().DragThumb(hBar);
    std::vector<ScrollCall> Calls = ScrollCalls();
    EXPECT_EQ((std::vector<WPARAM>{SB_PAGEDOWN, SB_ENDSCROLL, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}), Codes());
    ASSERT_EQ(5u, Calls.size());
    EXPECT_GT(Calls[2].nPosition, 0) << "the thumb's position while dragged";
    EXPECT_EQ(Calls[2].nPosition, Calls[3].nPosition) << "and where it was dropped";
}

/* While a modal box runs, its owner takes no click, step, close or menu,
   and keeps its text; afterwards its field has the focus again. */
TEST_P(MouseConformance, TheOwnerOfAModalDialogTakesNoInputAndKeepsItsText)
{
    HWND hOwner = Open("velmora", "VSWR");
    HWND hAbout = 0;
    bool bOwnerEnabledMeanwhile = true;
    D().WhenWaiting([&] {
        for (const Received &R : Sent(WM_INITDIALOG))
            if (R.hWnd != hOwner)
                hAbout = R.hWnd;
        bOwnerEnabledMeanwhile = IsWindowEnabled(hOwner);
        Log.clear();
        D().Click(GetDlgItem(hOwner, IDC_CALCULATE));
        D().PressPart(GetDlgItem(hOwner, IDC_FWDSPIN), ScrollPart::LineUp);
        D().ReleasePart(GetDlgItem(hOwner, IDC_FWDSPIN), ScrollPart::LineUp);
        D().CloseFromFrame(hOwner);
        D().Click(GetDlgItem(hOwner, IDC_FWDPWR));
        D().ClickMenuTitle(hOwner, 1);
        D().WhenWaiting([&] {
            for (const Received &R : Log)
                ADD_FAILURE() << "the owner got message " << R.uMsg << " " << R.wParam;
            EXPECT_TRUE(D().OpenMenuPath(hOwner).empty()) << "no menu opened";
            EXPECT_EQ(GetDlgItem(hAbout, IDC_ABOUT_OK), GetFocus());
            D().Press(VK_RETURN);
        });
    });
    Answer = [&](HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM) -> BOOL {
        if (hDlg != hOwner && uMsg == WM_COMMAND && wParam == IDC_ABOUT_OK)
            EndDialog(hDlg, 42);
        return uMsg == WM_INITDIALOG;
    };
    SetDlgItemText(hOwner, IDC_FWDPWR, "12");
    EXPECT_EQ(42, DialogBox(Instance(), "swr_about", hOwner, RecordingProc));
    EXPECT_FALSE(bOwnerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    EXPECT_FALSE(IsWindow(hAbout));
    EXPECT_EQ("12", ItemText(hOwner, IDC_FWDPWR));
    /* As the window manager gives the owner the keyboard back. */
    D().Activate(hOwner);
    EXPECT_EQ(GetDlgItem(hOwner, IDC_FWDPWR), GetFocus()) << "the owner's field has the focus again";
}

/* The quit message ends a modal dialog's loop (DialogBox answers 0) and is
   left for the program's loop. */
TEST_P(MouseConformance, QuitMessageEndsAModalLoopAndIsLeftForTheProgramsLoop)
{
    D().WhenWaiting([] { PostQuitMessage(7); });
    EXPECT_EQ(0, DialogBox(Instance(), "swr_about", 0, RecordingProc));
    MSG Msg;
    ASSERT_TRUE(PeekMessage(&Msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, Msg.message);
    EXPECT_EQ(7, Msg.wParam);
}

TEST_P(MouseConformance, GetMessageWaitsForInputAndHandlesItMeanwhile)
{
    HWND hDlg = Open("velmora");
    D().WhenWaiting([this, hDlg] { D().Click(GetDlgItem(hDlg, IDC_CALCULATE)); });
    D().WhenWaiting([] { PostQuitMessage(0); });
    MSG Msg;
    EXPECT_FALSE(GetMessage(&Msg, 0, 0, 0));
    ASSERT_EQ(1u, Commands(BN_CLICKED).size()) << "the click was handled while GetMessage waited";
}

} // namespace

CONFORMANCE_SUITE(MouseConformance);
