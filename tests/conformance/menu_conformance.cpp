// menu_conformance.cpp: the menu bar on every backend: Alt+letter, F10 and the arrows, the first item on a keyboard-opened pop-up, nested pop-ups.
#include "conformance.h"

#include "velmora_ids.h"

namespace {

using MenuConformance = Conformance;

struct MenuWalk {
    const char *lpName;
    std::vector<KeyPress> Keys;
    std::vector<int> Path; /* the open menu afterwards */
    WPARAM wCommand;       /* 0: none */
};

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows. */
TEST_P(MenuConformance, TheKeyboardWalksTheMenuBarAndChoosesWithoutTyping)
{
    const MenuWalk Walks[] = {
        {"Alt+H opens Help on About", {{'H', ALT}}, {1, 0}, 0},
        {"Alt+H, Enter", {{'H', ALT}, {VK_RETURN}}, {}, IDM_ABOUT},
        {"Alt+F, Enter", {{'F', ALT}, {VK_RETURN}}, {}, IDM_EXIT},
        {"F10 highlights the first title", {{VK_F10}}, {0}, 0},
        {"Right moves along the bar", {{VK_F10}, {VK_RIGHT}}, {1}, 0},
        {"Right wraps round", {{VK_F10}, {VK_RIGHT}, {VK_RIGHT}}, {0}, 0},
        {"Down opens the title on its first item", {{VK_F10}, {VK_DOWN}}, {0, 0}, 0},
        {"F10, Down, Enter", {{VK_F10}, {VK_DOWN}, {VK_RETURN}}, {}, IDM_EXIT},
        {"F10, Right, Enter, Enter", {{VK_F10}, {VK_RIGHT}, {VK_RETURN}, {VK_RETURN}}, {}, IDM_ABOUT},
        {"Left and Right move between open pop-ups", {{'F', ALT}, {VK_LEFT}}, {1, 0}, 0},
        {"Enter opens the title", {{VK_F10}, {VK_RETURN}}, {0, 0}, 0},
        {"Escape closes the pop-up", {{'F', ALT}, {VK_ESCAPE}}, {0}, 0},
        {"and again leaves the bar", {{'F', ALT}, {VK_ESCAPE}, {VK_ESCAPE}}, {}, 0},
        {"F10 leaves it", {{VK_F10}, {VK_F10}}, {}, 0},
        {"a letter opens the title", {{VK_F10}, {'H'}}, {1, 0}, 0},
        {"a letter chooses the item", {{'F', ALT}, {'E'}}, {}, IDM_EXIT},
    };
    for (const MenuWalk &Walk : Walks) {
        HWND hDlg = Open("velmora", "VSWR");
        D().Press(Walk.Keys);
        EXPECT_EQ(Walk.Path, D().OpenMenuPath(hDlg)) << Walk.lpName;
        std::vector<Received> Seen = Sent(WM_COMMAND);
        if (Walk.wCommand) {
            ASSERT_EQ(1u, Seen.size()) << Walk.lpName;
            EXPECT_EQ(Walk.wCommand, Seen[0].wParam) << Walk.lpName;
            EXPECT_EQ(0, Seen[0].lParam) << Walk.lpName << ": a menu command names no control";
        } else
            EXPECT_TRUE(Seen.empty()) << Walk.lpName;
        EXPECT_EQ("", ItemText(hDlg, IDC_FWDPWR)) << Walk.lpName << ": the menu's keys type nothing";
        EXPECT_TRUE(Commands(EN_KILLFOCUS).empty()) << Walk.lpName << ": the field keeps the focus";
        D().Reset();
        DestroyWindow(hDlg);
        Opened.clear();
        Log.clear();
    }
}

TEST_P(MenuConformance, APopupOpenedByTheMouseHasNoItemSelected)
{
    HWND hDlg = Open("velmora", "VSWR");
    D().ClickMenuTitle(hDlg, 1);
    EXPECT_EQ((std::vector<int>{1, -1}), D().OpenMenuPath(hDlg));
}

TEST_P(MenuConformance, FromNoItemUpGoesToTheLastAndDownToTheFirst)
{
    for (WORD wKey : {VK_UP, VK_DOWN}) {
        HWND hDlg = Open("withmenu", "nested");
        D().ClickMenuTitle(hDlg, 0);
        D().Press(wKey);
        EXPECT_EQ((std::vector<int>{0, wKey == VK_UP ? 2 : 0}), D().OpenMenuPath(hDlg)) << wKey;
        D().Reset();
        DestroyWindow(hDlg);
        Opened.clear();
    }
}

TEST_P(MenuConformance, NestedPopupsSkipSeparatorsAndSendDeepCommands)
{
    HWND hDlg = Open("withmenu", "nested");
    D().Press('E', ALT);
    D().Press(VK_DOWN);
    EXPECT_EQ((std::vector<int>{0, 2}), D().OpenMenuPath(hDlg)) << "Down skips the separator";
    D().Press(VK_RIGHT);
    EXPECT_EQ((std::vector<int>{0, 2, 0}), D().OpenMenuPath(hDlg)) << "Right opens More";
    D().Press(VK_LEFT);
    EXPECT_EQ((std::vector<int>{0, 2}), D().OpenMenuPath(hDlg)) << "Left closes it again";
    D().Press(VK_RIGHT);
    D().Press(VK_RETURN);
    std::vector<Received> Seen = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Seen.size());
    EXPECT_EQ(302, Seen[0].wParam);
}

} // namespace

CONFORMANCE_SUITE(MenuConformance);
