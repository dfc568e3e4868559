// menus_test.cpp: menu bars from templates, their commands with no control handle, the keyboard on them, and icons.
#include "layer_fixture.h"

#include "qt_dialog_frame.h"
#include "velmora_ids.h"

#include <QApplication>
#include <QImage>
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
    EXPECT_EQ((QStringList{"&File", "&Help"}), Titles) << "each marked by the letter that chooses it";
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
    /* For docks and switchers, whole multiples of it, each pixel a square. */
    EXPECT_EQ((QList<QSize>{{32, 32}, {64, 64}, {96, 96}, {128, 128}}), Icon.availableSizes());
    const QImage Own = Icon.pixmap(QSize(32, 32)).toImage(), Grown = Icon.pixmap(QSize(128, 128)).toImage();
    ASSERT_EQ(QSize(128, 128), Grown.size());
    int nBlurred = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            nBlurred += Grown.pixel(x, y) != Own.pixel(x / 4, y / 4);
    EXPECT_EQ(0, nBlurred);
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
