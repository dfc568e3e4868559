// tty_program_test.cpp: the whole program in a terminal: the real WinMain and dialog procedures on the real resources, scripted keys and clicks.
#include "fake_terminal.h"

#include "calculator.h"
#include "layer.h"
#include "velmora.h"
#include "velmora_ids.h"

#include <gtest/gtest.h>

using Part = win16::TtyBackend::Part;

namespace {

const char *const TYPICAL_RESULT = "Fwd: 100.00   Rev: 4.00     SWR is: 1.50";

HWND MainDialog() { return GetParent(hWndFwd); }

std::string ItemText(int nId)
{
    char szText[100];
    GetDlgItemText(MainDialog(), nId, szText, sizeof szText);
    return szText;
}

std::string ScreenText() { return TtyBackend().Draw().Text(); }

bool OnScreen(const std::string &Text) { return ScreenText().find(Text) != std::string::npos; }

/* Runs WinMain while the terminal's script plays, and returns what it
   returns; the program's leftovers go afterwards. */
int RunProgram()
{
    int nResult = win16::RunOn(TtyBackend(), [] {
        char szCommandLine[] = "";
        return WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
    });
    EXPECT_TRUE(Term().ScriptDone()) << "the program ended before its script did";
    Term().Reset();
    return nResult;
}

void Check(std::function<void()> Assertions) { Term().Then(std::move(Assertions)); }

/* Clicks a part of one of the main dialog's items, found as drawn. */
void ClickItem(int nId, Part P = Part::Face)
{
    Term().FeedFound([nId, P] {
        int nRow = 0, nCol = 0;
        EXPECT_TRUE(TtyBackend().FindPart(GetDlgItem(MainDialog(), nId), P, nRow, nCol)) << nId;
        return Click(nRow, nCol);
    });
}

void ClearFields()
{
    Term().Then([] {
        SetDlgItemText(MainDialog(), IDC_FWDPWR, "");
        SetDlgItemText(MainDialog(), IDC_REVPWR, "");
        SetDlgItemText(MainDialog(), IDC_RESULT, "");
    });
}

const win16::TermEvent ALT_F4 = Key(VK_F4, false, false, true);

class TtyProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Term().Reset();
        nLiveBefore = Win16LiveProcInstances();
    }
    void TearDown() override { EXPECT_EQ(nLiveBefore, Win16LiveProcInstances()) << "procedure instances released"; }

    int nLiveBefore = 0;
};

TEST_F(TtyProgramTest, TheTypicalCalculationTypedInAndReadFromTheScreen)
{
    ClearFields();
    Term().Feed(Chars("100"));
    Term().Feed(Key(VK_TAB));
    Term().Feed(Chars("4"));
    Term().Feed({Key(VK_TAB), Key(VK_RETURN)});
    Check([] {
        EXPECT_EQ("100.00  ", ItemText(IDC_FWDPWR));
        EXPECT_EQ("4.00    ", ItemText(IDC_REVPWR));
        EXPECT_EQ(TYPICAL_RESULT, ItemText(IDC_RESULT));
        EXPECT_EQ(1.5, VSWR);
        std::string Screen = ScreenText();
        EXPECT_NE(std::string::npos, Screen.find("Forward Power: 100.00")) << Screen;
        EXPECT_NE(std::string::npos, Screen.find("Reverse Power: 4.00")) << Screen;
        EXPECT_NE(std::string::npos, Screen.find(TYPICAL_RESULT)) << Screen;
    });
    Term().Feed(ALT_F4);
    EXPECT_EQ(0, RunProgram());
}

TEST_F(TtyProgramTest, TheSpinArrowsStepTheirOwnField)
{
    ClearFields();
    ClickItem(IDC_FWDSPIN, Part::LineUp);
    ClickItem(IDC_FWDSPIN, Part::LineUp);
    ClickItem(IDC_REVSPIN, Part::LineUp);
    ClickItem(IDC_FWDSPIN, Part::LineDown);
    Check([] {
        EXPECT_EQ("1.00    ", ItemText(IDC_FWDPWR));
        EXPECT_EQ("1.00    ", ItemText(IDC_REVPWR));
        EXPECT_EQ("", ItemText(IDC_RESULT));
    });
    Term().Feed(ALT_F4);
    EXPECT_EQ(0, RunProgram());
}

TEST_F(TtyProgramTest, TheAboutBoxOpensFromTheMenuAndClosesWithOkEnterOrItsCloseMark)
{
    auto AboutIsUp = [] {
        Check([] {
            EXPECT_TRUE(OnScreen("About Velmora"));
            EXPECT_FALSE(IsWindowEnabled(MainDialog()));
        });
    };
    auto AboutIsClosed = [] {
        Check([] {
            EXPECT_FALSE(OnScreen("About Velmora"));
            EXPECT_TRUE(IsWindowEnabled(MainDialog()));
        });
    };
    ClearFields();
    Term().Feed({Key('H', false, false, true), Key(VK_RETURN)});
    AboutIsUp();
    Term().Feed({Key(VK_ESCAPE), Char('7')});
    Check([] { EXPECT_TRUE(OnScreen("About Velmora")) << "Escape leaves it open"; });
    Term().Feed(Key(VK_RETURN));
    AboutIsClosed();
    Term().Feed({Key(VK_F10), Key(VK_RIGHT), Key(VK_RETURN), Key(VK_RETURN)});
    AboutIsUp();
    Term().FeedFound([] {
        /* The About box: the dialog of the control with the focus. */
        HWND hAbout = GetParent(GetFocus());
        int nRow = 0, nCol = 0;
        EXPECT_TRUE(TtyBackend().FindPart(hAbout, Part::Close, nRow, nCol));
        return Click(nRow, nCol);
    });
    AboutIsClosed();
    Check([] {
        EXPECT_EQ("", ItemText(IDC_FWDPWR)) << "nothing typed into the main dialog meanwhile";
        EXPECT_EQ(GetDlgItem(MainDialog(), IDC_FWDPWR), GetFocus());
    });
    Term().Feed(ALT_F4);
    EXPECT_EQ(0, RunProgram());
}

using TtyProgramDeathTest = TtyProgramTest;

TEST_F(TtyProgramDeathTest, CloseEndsTheProgramAtOnceWithStatusZero)
{
    EXPECT_EXIT(
        {
            Term().Feed({Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN)});
            RunProgram();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            ClickItem(IDC_CLOSE);
            RunProgram();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TtyProgramDeathTest, FileExitEndsTheProgramAtOnceWithStatusZero)
{
    EXPECT_EXIT(
        {
            Term().Feed({Key('F', false, false, true), Key(VK_RETURN)});
            RunProgram();
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
