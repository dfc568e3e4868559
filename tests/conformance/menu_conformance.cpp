// menu_conformance.cpp: the menu bar on every backend: Alt+letter, F10 and the arrows, the first item on a keyboard-opened pop-up, nested pop-ups.
#include "conformance.h"

#include "velmora_ids.h"

namespace {

using MenuConformance = Conformance;

/* Each walk of the table, from the keyboard or from a click on a title:
   the menu as open afterwards, and the command chosen. */
TEST_P(MenuConformance, TheKeyboardAndTheMouseWalkTheMenuBarAndChooseWithoutTyping)
{
    for (const MenuWalk &Walk : MENU_WALKS) {
        HWND hDlg = Open(Walk.lpDialog, Walk.lpMenu);
        if (Walk.nClickedTitle >= 0)
            D().ClickMenuTitle(hDlg, Walk.nClickedTitle);
        D().Press(Walk.Keys);
        EXPECT_EQ(Walk.Path, D().OpenMenuPath(hDlg)) << Walk.lpName;
        std::vector<Received> Seen = Sent(WM_COMMAND);
        if (Walk.nCommand) {
            ASSERT_EQ(1u, Seen.size()) << Walk.lpName;
            EXPECT_EQ(WPARAM(Walk.nCommand), Seen[0].wParam) << Walk.lpName;
            EXPECT_EQ(0, Seen[0].lParam) << Walk.lpName << ": a menu command names no control";
        } else
            EXPECT_TRUE(Seen.empty()) << Walk.lpName;
        EXPECT_EQ("", ItemText(hDlg, std::string(Walk.lpDialog) == "velmora" ? IDC_FWDPWR : IDC_TEXT_ID))
            << Walk.lpName << ": the menu's keys type nothing";
        EXPECT_TRUE(Commands(EN_KILLFOCUS).empty()) << Walk.lpName << ": the field keeps the focus";
        D().Reset();
        DestroyWindow(hDlg);
        Opened.clear();
        Log.clear();
    }
}

} // namespace

CONFORMANCE_SUITE(MenuConformance);
