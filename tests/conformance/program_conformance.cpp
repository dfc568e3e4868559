// program_conformance.cpp: the whole program on every backend: the real WinMain and dialog procedures, driven as a user would.
#include "conformance.h"

#include "calculator.h"
#include "program_cases.h"
#include "run.h"
#include "velmora.h"
#include "velmora_ids.h"

namespace {

HWND MainDialog() { return GetParent(hWndFwd); }

std::string Item(int nId) { return ItemText(MainDialog(), nId); }

class ProgramConformance : public Conformance {
protected:
    void SetUp() override
    {
        Conformance::SetUp();
        nLiveBefore = Win16LiveProcInstances();
    }
    void TearDown() override
    {
        EXPECT_EQ(nLiveBefore, Win16LiveProcInstances()) << "procedure instances released";
        Conformance::TearDown();
    }

    /* Runs WinMain on the driver's backend; Script gives its input once the
       program waits for some, and must end it. */
    int RunProgram(std::function<void()> Script)
    {
        D().WhenWaiting([this, Script] {
            D().Activate(MainDialog());
            /* The calculator's state outlives each run. */
            for (int nId : {IDC_FWDPWR, IDC_REVPWR, IDC_RESULT})
                SetDlgItemText(MainDialog(), nId, "");
            Script();
        });
        return win16::RunOn(D().Backend(), [] {
            char szCommandLine[] = "";
            return WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
        });
    }
    void Then(std::function<void()> Check) { D().WhenWaiting(std::move(Check)); }

    int nLiveBefore = 0;
};

TEST_P(ProgramConformance, TheTypicalCalculationTypedKeyByKey)
{
    EXPECT_EQ(0, RunProgram([this] {
                  D().Type("100");
                  D().Press(VK_TAB);
                  D().Type("4");
                  D().Click(GetDlgItem(MainDialog(), IDC_CALCULATE));
                  Then([this] {
                      EXPECT_EQ("100.00  ", Item(IDC_FWDPWR));
                      EXPECT_EQ("4.00    ", Item(IDC_REVPWR));
                      EXPECT_EQ(TYPICAL_RESULT, Item(IDC_RESULT));
                      EXPECT_EQ(1.5, VSWR);
                      D().Press(VK_F4, ALT);
                  });
              }));
}

/* The table the Windows build's driver types too. */
TEST_P(ProgramConformance, EveryCalculationTypedThenCalculated)
{
    for (const CalculationCase &Case : CALCULATION_CASES)
        EXPECT_EQ(0, RunProgram([this, &Case] {
                      D().Type(Case.lpForwardTyped);
                      D().Press(VK_TAB);
                      D().Type(Case.lpReverseTyped);
                      D().Click(GetDlgItem(MainDialog(), IDC_CALCULATE));
                      Then([this, &Case] {
                          EXPECT_EQ(Case.lpForwardShown, Item(IDC_FWDPWR)) << Case.lpName;
                          EXPECT_EQ(Case.lpReverseShown, Item(IDC_REVPWR)) << Case.lpName;
                          EXPECT_EQ(Case.lpResult, Item(IDC_RESULT)) << Case.lpName;
                          D().Press(VK_F4, ALT);
                      });
                  }));
}

TEST_P(ProgramConformance, TabOrderAndTheEnterAndEscapeKeys)
{
    auto FocusIs = [this](int nId) { Then([nId] { EXPECT_EQ(GetDlgItem(MainDialog(), nId), GetFocus()) << nId; }); };
    EXPECT_EQ(0, RunProgram([&, this] {
                  FocusIs(IDC_FWDPWR);
                  D().Type("100");
                  D().Press(VK_TAB);
                  FocusIs(IDC_REVPWR);
                  D().Type("4");
                  D().Press(VK_RETURN);
                  Then([] { EXPECT_EQ("", Item(IDC_RESULT)) << "Enter in a field does not calculate"; });
                  D().Press(VK_ESCAPE);
                  D().Press(VK_TAB);
                  FocusIs(IDC_CALCULATE);
                  D().Press(VK_TAB, SHIFT);
                  D().Press(VK_TAB);
                  D().Press(VK_RETURN);
                  Then([this] {
                      EXPECT_EQ(TYPICAL_RESULT, Item(IDC_RESULT)) << "Enter on Calculate calculates";
                      EXPECT_TRUE(IsWindow(MainDialog())) << "Escape did nothing";
                      D().Press(VK_F4, ALT);
                  });
              }));
}

TEST_P(ProgramConformance, TheSpinArrowsStepTheirOwnFieldAndPageOrThumbChangesNothing)
{
    auto Arrow = [this](int nBar, win16::ScrollPart Part) {
        D().PressPart(GetDlgItem(MainDialog(), nBar), Part);
        D().ReleasePart(GetDlgItem(MainDialog(), nBar), Part);
    };
    auto Fields = [this](const char *lpFwd, const char *lpRev) {
        Then([=] {
            EXPECT_EQ(lpFwd, Item(IDC_FWDPWR));
            EXPECT_EQ(lpRev, Item(IDC_REVPWR));
        });
    };
    EXPECT_EQ(0, RunProgram([&, this] {
                  Arrow(IDC_FWDSPIN, win16::ScrollPart::LineUp);
                  Arrow(IDC_FWDSPIN, win16::ScrollPart::LineUp);
                  Fields("2.00    ", "");
                  Arrow(IDC_REVSPIN, win16::ScrollPart::LineUp);
                  Arrow(IDC_FWDSPIN, win16::ScrollPart::LineDown);
                  Fields("1.00    ", "1.00    ");
                  Arrow(IDC_REVSPIN, win16::ScrollPart::LineDown);
                  Arrow(IDC_REVSPIN, win16::ScrollPart::LineDown);
                  Fields("1.00    ", "0.00    ");
                  Then([this] {
                      for (WORD wCode : {SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK, SB_THUMBPOSITION})
                          for (int nBar : {IDC_FWDSPIN, IDC_REVSPIN})
                              SendMessage(MainDialog(), WM_VSCROLL, wCode, MAKELPARAM(0, GetDlgItem(MainDialog(), nBar)));
                      EXPECT_EQ("1.00    ", Item(IDC_FWDPWR)) << "page and thumb codes change nothing";
                      EXPECT_EQ("0.00    ", Item(IDC_REVPWR));
                      EXPECT_EQ("", Item(IDC_RESULT)) << "a step does not touch the result line";
                      D().Press(VK_F4, ALT);
                  });
              }));
}

/* The About box opens from the menu (by Alt+H and by F10), and closes with
   OK, Enter or its frame, but not Escape; the main dialog takes nothing
   meanwhile and has the keyboard again afterwards. */
TEST_P(ProgramConformance, TheAboutBoxOpensFromTheMenuAndClosesWithOkEnterOrItsFrameNotEscape)
{
    auto AboutIsUp = [this] {
        Then([] {
            EXPECT_FALSE(IsWindowEnabled(MainDialog()));
            EXPECT_EQ(IDC_ABOUT_OK, GetDlgCtrlID(GetFocus())) << "OK has the focus";
        });
    };
    auto AboutIsClosed = [this] {
        Then([this] {
            D().Activate(MainDialog());
            EXPECT_TRUE(IsWindowEnabled(MainDialog()));
            EXPECT_EQ(GetDlgItem(MainDialog(), IDC_REVPWR), GetFocus());
        });
    };
    EXPECT_EQ(0, RunProgram([&, this] {
                  D().Type("100");
                  D().Press(VK_TAB);
                  D().Type("4");
                  D().Press('H', ALT);
                  D().Press(VK_RETURN);
                  AboutIsUp();
                  D().Press(VK_ESCAPE);
                  D().Type("7");
                  Then([this] {
                      EXPECT_FALSE(IsWindowEnabled(MainDialog())) << "Escape leaves it open";
                      D().Click(GetFocus());
                  });
                  AboutIsClosed();
                  D().Press(VK_F10);
                  D().Press(VK_RIGHT);
                  D().Press(VK_RETURN);
                  D().Press(VK_RETURN);
                  AboutIsUp();
                  D().Press(VK_RETURN);
                  AboutIsClosed();
                  D().Press('H', ALT);
                  D().Press(VK_RETURN);
                  AboutIsUp();
                  Then([this] { D().CloseFromFrame(GetParent(GetFocus())); });
                  AboutIsClosed();
                  Then([this] {
                      EXPECT_EQ("100", Item(IDC_FWDPWR)) << "the fields are as they were";
                      EXPECT_EQ("4", Item(IDC_REVPWR));
                      D().Press(VK_F4, ALT);
                  });
              }));
}

using ProgramConformanceDeathTest = ProgramConformance;

/* Close, and File > Exit, end the program there and then, with status 0. */
TEST_P(ProgramConformanceDeathTest, CloseAndFileExitEndTheProgramAtOnceWithStatusZero)
{
    const struct {
        const char *lpName;
        std::function<void(Driver &)> Ways;
    } Cases[] = {
        {"a click on Close", [](Driver &D) { D.Click(GetDlgItem(MainDialog(), IDC_CLOSE)); }},
        {"Tab to Close, Enter",
         [](Driver &D) {
             for (int i = 0; i < 3; ++i)
                 D.Press(VK_TAB);
             D.Press(VK_RETURN);
         }},
        {"Alt+F, Enter", [](Driver &D) {
             D.Press('F', ALT);
             D.Press(VK_RETURN);
         }},
        {"F10, Down, Enter", [](Driver &D) {
             D.Press(VK_F10);
             D.Press(VK_DOWN);
             D.Press(VK_RETURN);
         }},
    };
    for (const auto &Case : Cases)
        EXPECT_EXIT(RunProgram([this, &Case] { Case.Ways(D()); }), ::testing::ExitedWithCode(0), "") << Case.lpName;
}

} // namespace

CONFORMANCE_SUITE(ProgramConformance);
CONFORMANCE_SUITE(ProgramConformanceDeathTest);
