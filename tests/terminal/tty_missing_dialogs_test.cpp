// tty_missing_dialogs_test.cpp: in a terminal, the program without its dialog templates says so in a drawn "System Error" box.
#include "tty_driver.h"

#include "run.h"

#include <gtest/gtest.h>

namespace {

TEST(TtyMissingDialogs, WithoutItsMainDialogTheProgramSaysSoInABoxAndReturnsZero)
{
    std::string Shown;
    Term().Then([&] { Shown = TtyDriver().Backend().Draw().Text(); });
    Term().Feed(Key(VK_RETURN));
    char szCommandLine[] = "";
    EXPECT_EQ(0, WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL));
    EXPECT_TRUE(Term().ScriptDone()) << "Enter acknowledged the box";
    EXPECT_NE(std::string::npos, Shown.find(" System Error ")) << Shown;
    EXPECT_NE(std::string::npos, Shown.find("Unable to display main dialog")) << Shown;
    EXPECT_NE(std::string::npos, Shown.find("[ OK ]")) << Shown;
}

} // namespace
