// menus_test.cpp: menu bars from templates, their commands with no control handle, the keyboard on them, and icons.
#include "layer_fixture.h"

#include "qt_controls.h"
#include "velmora_ids.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MenuTest : public LayerTest {
protected:
    HWND OpenWithMenu()
    {
        HWND hDlg = Open("velmora");
        SetMenu(hDlg, LoadMenu(Instance(), "VSWR"));
        return hDlg;
    }
};

QMenuBar *MenuBarOf(HWND hDlg) { return static_cast<win16::DialogFrame *>(WidgetOf(hDlg))->MenuBar(); }

TEST_F(MenuTest, TheMenuBarGoesAboveTheClientAreaWhichKeepsItsSize)
{
    HWND hDlg = Open("velmora");
    QWidget *lpClient = static_cast<win16::DialogFrame *>(WidgetOf(hDlg))->Client();
    QSize ClientBefore = lpClient->size(), FrameBefore = WidgetOf(hDlg)->size();
    ASSERT_TRUE(SetMenu(hDlg, LoadMenu(Instance(), "VSWR")));
    QMenuBar *lpBar = MenuBarOf(hDlg);
    ASSERT_NE(nullptr, lpBar);
    EXPECT_EQ(ClientBefore, lpClient->size());
    EXPECT_EQ(lpBar->height(), lpClient->y());
    EXPECT_EQ(FrameBefore.height() + lpBar->height(), WidgetOf(hDlg)->height());
    QStringList Titles;
    for (QAction *lpAction : lpBar->actions())
        Titles << lpAction->text();
    EXPECT_EQ((QStringList{"File", "Help"}), Titles);
}

TEST_F(MenuTest, MenuCommandsArriveWithZeroInTheLowWordOfLParam)
{
    HWND hDlg = OpenWithMenu();
    Log.clear();
    for (QAction *lpPopup : MenuBarOf(hDlg)->actions())
        for (QAction *lpItem : lpPopup->menu()->actions())
            lpItem->trigger();
    EXPECT_TRUE(Sent(WM_COMMAND).empty()) << "menu commands are posted";
    Pump(hDlg);
    std::vector<Received> Commands = Sent(WM_COMMAND);
    ASSERT_EQ(2u, Commands.size());
    EXPECT_EQ(IDM_EXIT, Commands[0].wParam);
    EXPECT_EQ(IDM_ABOUT, Commands[1].wParam);
    EXPECT_EQ(0, Commands[0].lParam);
    EXPECT_EQ(0, Commands[1].lParam);
}

TEST_F(MenuTest, AltWithAPopupsFirstLetterOpensItAndEnterChooses)
{
    HWND hDlg = OpenWithMenu();
    Press(hDlg, Qt::Key_H, Qt::AltModifier);
    QMenu *lpHelp = MenuBarOf(hDlg)->actions()[1]->menu();
    ASSERT_TRUE(lpHelp->isVisible()) << "Alt+H opens Help";
    QTest::keyClick(lpHelp, Qt::Key_Down);
    QTest::keyClick(lpHelp, Qt::Key_Return);
    Pump(hDlg);
    std::vector<Received> Commands = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Commands.size());
    EXPECT_EQ(IDM_ABOUT, Commands[0].wParam);
    EXPECT_EQ(0, Commands[0].lParam);
}

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows; one opened by the mouse has none. */
TEST_F(MenuTest, AKeyboardOpensAPopupOnItsFirstItemAndTheMouseOnNone)
{
    const struct {
        const char *lpName;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
        WPARAM Command;
    } Cases[] = {
        {"Alt+H, Enter", {{Qt::Key_H, Qt::AltModifier}}, IDM_ABOUT},
        {"Alt+F, Enter", {{Qt::Key_F, Qt::AltModifier}}, IDM_EXIT},
        {"F10, Down, Enter", {{Qt::Key_F10, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}}, IDM_EXIT},
        {"F10, Right, Enter, Enter", {{Qt::Key_F10, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
         IDM_ABOUT},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = OpenWithMenu();
        Log.clear();
        for (const auto &[Key, Modifiers] : Case.Keys) {
            QWidget *lpTarget = QApplication::activePopupWidget();
            if (!lpTarget && QApplication::focusWidget() == MenuBarOf(hDlg))
                lpTarget = MenuBarOf(hDlg);
            if (lpTarget) {
                QTest::keyClick(lpTarget, Key, Modifiers);
                Pump(hDlg);
            } else {
                Press(hDlg, Key, Modifiers);
            }
        }
        QMenu *lpPopup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(nullptr, lpPopup) << Case.lpName;
        EXPECT_EQ(lpPopup->actions().value(0), lpPopup->activeAction()) << Case.lpName << ": the first item selected";
        QTest::keyClick(lpPopup, Qt::Key_Return);
        Pump(hDlg);
        std::vector<Received> Commands = Sent(WM_COMMAND);
        ASSERT_EQ(1u, Commands.size()) << Case.lpName;
        EXPECT_EQ(Case.Command, Commands[0].wParam) << Case.lpName;
        DestroyWindow(hDlg);
        Opened.clear();
    }

    HWND hDlg = OpenWithMenu();
    QMenuBar *lpBar = MenuBarOf(hDlg);
    QTest::mouseClick(lpBar, Qt::LeftButton, Qt::NoModifier, lpBar->actionGeometry(lpBar->actions()[1]).center());
    QMenu *lpPopup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, lpPopup) << "a click opens Help";
    EXPECT_EQ(nullptr, lpPopup->activeAction()) << "with no item selected";
    lpPopup->close();
}

/* The menu bar spans the window whatever size it is given. */
TEST_F(MenuTest, TheMenuBarSpansTheWindowAfterAResize)
{
    HWND hDlg = OpenWithMenu();
    QWidget *lpFrame = WidgetOf(hDlg);
    for (int nWidth : {lpFrame->width() + 150, lpFrame->width() + 40}) {
        lpFrame->resize(nWidth, lpFrame->height());
        QCoreApplication::processEvents();
        EXPECT_EQ(nWidth, MenuBarOf(hDlg)->width());
    }
}

TEST_F(MenuTest, F10SelectsTheMenuBarTheArrowsWalkItAndEscapeLeavesIt)
{
    HWND hDlg = OpenWithMenu();
    QWidget *lpField = WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR));
    ASSERT_EQ(lpField, QApplication::focusWidget());
    Press(hDlg, Qt::Key_F10);
    QMenuBar *lpBar = MenuBarOf(hDlg);
    EXPECT_EQ(lpBar->actions()[0], lpBar->activeAction()) << "File is highlighted";
    EXPECT_EQ(nullptr, QApplication::activePopupWidget()) << "and not yet opened";
    ASSERT_EQ(lpBar, QApplication::focusWidget());
    QTest::keyClick(lpBar, Qt::Key_Right);
    EXPECT_EQ(lpBar->actions()[1], lpBar->activeAction()) << "the arrow keys walk the bar";
    QTest::keyClick(lpBar, Qt::Key_Down);
    ASSERT_NE(nullptr, QApplication::activePopupWidget()) << "Down opens Help";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (QApplication::focusWidget() == lpBar)
        QTest::keyClick(lpBar, Qt::Key_Escape);
    Pump(hDlg);
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    EXPECT_EQ(nullptr, lpBar->activeAction()) << "the bar has let go of the keyboard";
    EXPECT_NE(lpBar, QApplication::focusWidget());
    for (const Received &R : Sent(WM_COMMAND))
        EXPECT_NE(0, LOWORD(R.lParam)) << "no menu command " << R.wParam;
}

TEST_F(MenuTest, NestedPopupsSeparatorsAndDeepCommands)
{
    HWND hDlg = Open("withmenu");
    ASSERT_TRUE(SetMenu(hDlg, LoadMenu(Instance(), "nested")));
    QMenu *lpEdit = MenuBarOf(hDlg)->actions()[0]->menu();
    ASSERT_NE(nullptr, lpEdit);
    QList<QAction *> Items = lpEdit->actions();
    ASSERT_EQ(3, Items.size());
    EXPECT_EQ("Copy", Items[0]->text().toStdString());
    EXPECT_TRUE(Items[1]->isSeparator());
    ASSERT_NE(nullptr, Items[2]->menu());
    Items[2]->menu()->actions()[0]->trigger();
    Pump(hDlg);
    std::vector<Received> Commands = Sent(WM_COMMAND);
    ASSERT_EQ(1u, Commands.size());
    EXPECT_EQ(302, Commands[0].wParam);
}

TEST_F(MenuTest, TheClassIconGoesToEveryDialogWindow)
{
    HWND hDlg = Open("velmora");
    HICON hIcon = LoadIcon(Instance(), "ICON_1");
    ASSERT_NE(0, hIcon);
    EXPECT_EQ(hIcon, LoadIcon(Instance(), "ICON_1")) << "one icon, loaded once";
    WORD wPrevious = SetClassWord(hDlg, GCW_HICON, hIcon);
    EXPECT_EQ(hIcon, GetClassWord(hDlg, GCW_HICON));
    QIcon Icon = WidgetOf(hDlg)->windowIcon();
    ASSERT_FALSE(Icon.isNull());
    EXPECT_EQ(QSize(32, 32), Icon.availableSizes().value(0));
    HWND hOther = Open("keys");
    EXPECT_FALSE(WidgetOf(hOther)->windowIcon().isNull());
    /* One picture per icon handle, however many dialogs come and go: a new
       one each time would leave new pixmaps in Qt's cache. */
    for (int i = 0; i < 20; ++i) {
        HWND hBox = CreateDialog(Instance(), "swr_about", 0, RecordingProc);
        ASSERT_NE(0, hBox);
        EXPECT_EQ(Icon.cacheKey(), WidgetOf(hBox)->windowIcon().cacheKey());
        DestroyWindow(hBox);
    }
    EXPECT_EQ(Icon.cacheKey(), WidgetOf(hOther)->windowIcon().cacheKey());
    EXPECT_EQ(0, SetClassWord(hDlg, GCW_HICON, 0x7777)) << "not an icon";
    EXPECT_EQ(0, SetClassWord(hDlg, 0, hIcon)) << "not the icon's index";
    SetClassWord(hDlg, GCW_HICON, wPrevious);
}

} // namespace
