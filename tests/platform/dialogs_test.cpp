// dialogs_test.cpp: dialogs from templates: creation, placement in dialog units, item text, modal boxes, handles, the queue.
#include "layer_fixture.h"

#include "velmora_ids.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using DialogTest = LayerTest;

// The answer to WM_INITDIALOG decides the focus: after TRUE the layer gives it to the forward
// power field, after FALSE no widget in the dialog has it.
TEST_F(DialogTest, InitDialogAnsweringFalseLeavesTheFocusAlone)
{
    for (BOOL bAnswer : {TRUE, FALSE}) {
        // Answer supplies what RecordingProc returns, so it must be set before CreateDialog, which
        // sends WM_INITDIALOG while it runs.
        Answer = [bAnswer](HWND, UINT, WPARAM, LPARAM) -> BOOL { return bAnswer; };
        HWND hDlg = CreateDialog(Instance(), "velmora", 0, RecordingProc);
        ASSERT_NE(0, hDlg);
        // A dialog made without Open is entered in Opened by hand, so that the fixture knows of
        // it.
        Opened.push_back(hDlg);
        QWidget *lpFocus = WidgetOf(hDlg)->focusWidget();
        EXPECT_EQ(bAnswer ? WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR)) : nullptr, lpFocus) << "answer " << bAnswer;
    }
}

// CreateDialog and the loaders report failure as 0, but DialogBox as -1, because 0 is a result
// that EndDialog can give. The last line checks that none of the failed calls got as far as
// initialising a dialog.
TEST_F(DialogTest, MissingOrMalformedResourcesFailSafely)
{
    EXPECT_EQ(0, CreateDialog(Instance(), "nosuchdialog", 0, RecordingProc));
    EXPECT_EQ(0, CreateDialog(Instance(), nullptr, 0, RecordingProc));
    EXPECT_EQ(0, CreateDialog(0, "velmora", 0, RecordingProc)) << "no instance";
    EXPECT_EQ(0, CreateDialog(Instance(), "velmora", 0x7777, RecordingProc)) << "unknown parent";
    EXPECT_EQ(-1, DialogBox(Instance(), "nosuchdialog", 0, RecordingProc));
    EXPECT_EQ(0, LoadMenu(Instance(), "nosuchmenu"));
    EXPECT_EQ(0, LoadIcon(Instance(), "nosuchicon"));
    EXPECT_TRUE(Sent(WM_INITDIALOG).empty());
}

TEST_F(DialogTest, ATemplateWithAControlClassTheLayerLacksIsRefusedBeforeAnyWindowExists)
{
    // The count takes in every widget of the process, so a frame or control left behind by either
    // call would change it.
    const qsizetype nWidgets = QApplication::allWidgets().size();
    EXPECT_EQ(0, CreateDialog(Instance(), "unsupported", 0, RecordingProc));
    EXPECT_EQ(-1, DialogBox(Instance(), "unsupported", 0, RecordingProc));
    EXPECT_EQ(nWidgets, QApplication::allWidgets().size()) << "no window made and thrown away";
    // The dialog procedure was not called at all, not even with WM_INITDIALOG.
    EXPECT_TRUE(Log.empty());
}

TEST_F(DialogTest, ResourceNamesMatchWithoutRegardToCase)
{
    HWND hDlg = Open("VelMora");
    EXPECT_NE(0, hDlg);
    HMENU hMenu = LoadMenu(Instance(), "vswr");
    EXPECT_NE(0, hMenu);
    // This menu was never attached to a dialog, so the test destroys it itself.
    DestroyMenu(hMenu);
    EXPECT_NE(0, LoadIcon(Instance(), "icon_1"));
}

/* The dialog font pinned to one whose measures are known, DejaVu Sans at
   12 pixels: its 52 letters are 385 pixels wide and it is 14 high, so a
   dialog unit is 7/4 of a pixel across and 14/8 down, rounded to the
   nearest pixel, halves up. */
TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    // The destructor puts the application font back even when an ASSERT leaves the test early;
    // otherwise later tests would be laid out in the pinned font.
    struct FontPinned {
        const QFont Before = QApplication::font();
        ~FontPinned() { QApplication::setFont(Before); }
    } Restored;
    QFont Pinned("DejaVu Sans");
    Pinned.setPixelSize(12);
    QApplication::setFont(Pinned);
    // With a substitute font all the pixel numbers below would be wrong, so the test stops here.
    ASSERT_TRUE(QFontInfo(Pinned).exactMatch()) << "the font the measures are for (fonts-dejavu-core)";
    HWND hDlg = Open("velmora");
    // A dialog unit is a quarter of X across and an eighth of Y down, so both scales are 1.75
    // here: 67 units down give 117.25 and so 117 pixels.
    const win16::BaseUnits Units = QtDriver().Backend().DialogBaseUnits();
    EXPECT_EQ(7, Units.X);
    EXPECT_EQ(14, Units.Y);
    struct {
        int nId;
        QRect Expected; /* the template's x, y, cx, cy in pixels */
    } Places[] = {
        {IDC_FWDPWR, QRect(140, 28, 63, 21)},   /* 80, 16, 36, 12 */
        {IDC_REVPWR, QRect(140, 74, 63, 21)},   /* 80, 42, 36, 12: 73.5 down */
        {IDC_CALCULATE, QRect(58, 117, 58, 25)}, /* 33, 67, 33, 14: 57.75 across, 24.5 high */
        {IDC_CLOSE, QRect(145, 117, 56, 25)},   /* 83, 67, 32, 14 */
        {IDC_FWDSPIN, QRect(203, 28, 14, 21)},  /* 116, 16, 8, 12 */
        {IDC_RESULT, QRect(9, 161, 252, 21)},   /* 5, 92, 144, 12: 8.75 across */
    };
    for (const auto &P : Places) {
        QWidget *lpWidget = WidgetOf(GetDlgItem(hDlg, P.nId));
        ASSERT_NE(nullptr, lpWidget) << P.nId;
        EXPECT_EQ(P.Expected, lpWidget->geometry()) << P.nId;
    }
    // The controls' parent is the client area, without the frame around it: 151 units give 264.25,
    // rounded to 264, and 112 give exactly 196.
    QWidget *lpClient = WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR))->parentWidget();
    EXPECT_EQ(QSize(264, 196), lpClient->size()) << "151 by 112 units";
}

TEST_F(DialogTest, EveryLabelShowsItsWholeText)
{
    HWND hDlg = Open("velmora");
    QWidget *lpClient = WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR))->parentWidget();
    int nLabels = 0;
    for (QLabel *lpLabel : lpClient->findChildren<QLabel *>()) {
        // Labels without text, such as the one that shows the icon, have nothing to cut off.
        if (lpLabel->text().isEmpty())
            continue;
        ++nLabels;
        EXPECT_LE(lpLabel->fontMetrics().horizontalAdvance(lpLabel->text()), lpLabel->width()) << lpLabel->text().toStdString();
    }
    // Without this count the test would also pass if no label had been found.
    EXPECT_EQ(2, nLabels);
}

TEST_F(DialogTest, IconStaticShowsItsIconAtTheIconsSize)
{
    HWND hDlg = Open("velmora");
    QWidget *lpClient = WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR))->parentWidget();
    QLabel *lpIcon = nullptr;
    // The icon's label is known by its pixmap, as the text labels have none.
    for (QLabel *lpLabel : lpClient->findChildren<QLabel *>())
        if (!lpLabel->pixmap().isNull())
            lpIcon = lpLabel;
    ASSERT_NE(nullptr, lpIcon);
    EXPECT_EQ(QRect(0, 0, 32, 32), lpIcon->geometry());
}

/* Only a dialog with a maximize box may be made to fill the screen by the
   user: a maximize or full screen that the window manager does to another
   is undone (some window managers offer one for any window they can
   resize). The program itself may show any dialog maximized. */
TEST_F(DialogTest, OnlyADialogWithAMaximizeBoxStaysMaximizedByTheWindowManager)
{
    // Each case opens a dialog of its own, so a state set or undone in one has no effect on the
    // next.
    const struct {
        const char *lpTemplate;
        Qt::WindowState State;
        bool bStays;
    } Cases[] = {
        {"velmora", Qt::WindowMaximized, false},
        {"velmora", Qt::WindowFullScreen, false},
        {"swr_about", Qt::WindowMaximized, false},
        {"sizable", Qt::WindowMaximized, true},
        {"sizable", Qt::WindowFullScreen, true},
    };
    for (const auto &Case : Cases) {
        HWND hDlg = Open(Case.lpTemplate);
        QWidget *lpFrame = WidgetOf(hDlg);
        // Setting the state on the widget directly, past ShowWindow, stands for what a window
        // manager does.
        lpFrame->setWindowState(Case.State);
        // The state is read only after the queue has run, which gives the layer its chance to undo
        // the change.
        Pump(hDlg);
        // The window state is a set of flags, so only the one asked for is looked at.
        EXPECT_EQ(Case.bStays, (lpFrame->windowState() & Case.State) != 0) << Case.lpTemplate << " " << Case.State;
    }
    // The same template that loses its maximized state in the first case must keep it when the
    // request comes through ShowWindow.
    HWND hDlg = Open("velmora");
    ShowWindow(hDlg, SW_SHOWMAXIMIZED);
    Pump(hDlg);
    EXPECT_TRUE(WidgetOf(hDlg)->isMaximized()) << "shown maximized by the program";
}

TEST_F(DialogTest, ItemTextIsCopiedWithinTheBufferAndSetWhole)
{
    HWND hDlg = Open("velmora");
    const char *lpLong = "1000000000.00";
    SetDlgItemText(hDlg, IDC_FWDPWR, lpLong);
    char Buffer[10];
    // With no zero byte in the buffer beforehand, the string comparison holds only if the call
    // writes the terminator itself.
    std::memset(Buffer, 'x', sizeof Buffer);
    // The size counts the terminator: of the 13 characters, 9 are copied into 10 bytes and 9 is
    // returned. The 40-byte buffer below then gets all 13, so the field itself was not cut.
    EXPECT_EQ(9, GetDlgItemText(hDlg, IDC_FWDPWR, Buffer, 10));
    EXPECT_STREQ("100000000", Buffer);
    char Whole[40];
    EXPECT_EQ(13, GetDlgItemText(hDlg, IDC_FWDPWR, Whole, sizeof Whole));
    EXPECT_STREQ(lpLong, Whole);
    EXPECT_EQ(0, static_cast<QLineEdit *>(WidgetOf(GetDlgItem(hDlg, IDC_FWDPWR)))->cursorPosition()) << "shown from its start";
    EXPECT_EQ(0, GetDlgItemText(hDlg, IDC_FWDPWR, Whole, 0));
    // An item that does not exist gives 0 and an empty string; Whole still held the long number,
    // so the call must have cleared it.
    EXPECT_EQ(0, GetDlgItemText(hDlg, 999, Whole, sizeof Whole));
    EXPECT_STREQ("", Whole);
    // Byte E9 is U+00E9, in UTF-8 C3 A9, and byte 80 is the euro sign U+20AC, E2 82 AC. The space
    // also ends the first hex escape.
    SetDlgItemText(hDlg, IDC_RESULT, "caf\xE9 \x80");
    EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", static_cast<QLineEdit *>(WidgetOf(GetDlgItem(hDlg, IDC_RESULT)))->text().toStdString())
        << "the program's text is Windows-1252";
}

TEST_F(DialogTest, StaleAndForeignHandlesFailSafely)
{
    HWND hDlg = Open("velmora");
    HWND hEdit = GetDlgItem(hDlg, IDC_FWDPWR);
    // The menu is loaded but not attached, so it outlives the dialog and supplies a handle that is
    // live yet belongs to no window.
    HMENU hMenu = LoadMenu(Instance(), "VSWR");
    ASSERT_TRUE(DestroyWindow(hDlg));
    // Opened must not keep a handle that the test has destroyed itself.
    Opened.clear();
    Pump(0);
    char Buffer[10] = "untouched";
    // A destroyed dialog, its destroyed control, a live menu, null, and a number that no window
    // has: each window call must refuse all five.
    for (HWND hStale : {hDlg, hEdit, static_cast<HWND>(hMenu), static_cast<HWND>(0), static_cast<HWND>(0xFFFF)}) {
        EXPECT_FALSE(IsWindow(hStale));
        EXPECT_EQ(0, GetDlgItem(hStale, IDC_FWDPWR));
        EXPECT_EQ(0, GetDlgItemText(hStale, IDC_FWDPWR, Buffer, sizeof Buffer));
        // The first round shows that a failed read empties the buffer; in later rounds it is
        // already empty and must stay so.
        EXPECT_STREQ("", Buffer);
        SetDlgItemText(hStale, IDC_FWDPWR, "x");
        EXPECT_FALSE(ShowWindow(hStale, SW_SHOWNORMAL));
        UpdateWindow(hStale);
        EXPECT_FALSE(SetMenu(hStale, hMenu));
        EXPECT_EQ(0, SetClassWord(hStale, GCW_HICON, 0));
        EXPECT_FALSE(DestroyWindow(hStale));
        EndDialog(hStale, 0);
        // Null is left out because in Windows a message posted to no window goes to the program's
        // own queue and is no error.
        if (hStale) {
            EXPECT_FALSE(PostMessage(hStale, WM_COMMAND, 1, 0));
        }
    }
    EXPECT_FALSE(SetMenu(hDlg, hMenu));
    // The menu has come through every window call made with its handle, DestroyWindow included; it
    // can be destroyed once and not again.
    EXPECT_TRUE(DestroyMenu(hMenu));
    EXPECT_FALSE(DestroyMenu(hMenu));
    EXPECT_EQ(-1, DialogBox(Instance(), "swr_about", hDlg, RecordingProc)) << "a stale owner";
}

TEST_F(DialogTest, DestroyWindowSendsWmDestroy)
{
    HWND hDlg = Open("velmora");
    ASSERT_TRUE(DestroyWindow(hDlg));
    // Cleared before the next ASSERT, which could otherwise leave the test with a dead handle
    // still listed.
    Opened.clear();
    std::vector<Received> Destroy = Sent(WM_DESTROY);
    // Nothing is pumped in between, so the message must arrive during DestroyWindow itself, and
    // exactly once.
    ASSERT_EQ(1u, Destroy.size());
    EXPECT_EQ(hDlg, Destroy[0].hWnd);
    EXPECT_FALSE(IsWindow(hDlg));
}

/* Under a modal box its owner's parts take no input yet keep their look:
   their disabled colours are their enabled ones. It is the very same
   palette under every box, for the style keeps what it draws in Qt's pixmap
   cache under the palette's key: a new palette each time left new pixmaps
   there under every About box, and the program grew by 16 KB a box. */
TEST_F(DialogTest, UnderEveryModalBoxItsOwnerKeepsItsLookInTheSamePalette)
{
    HWND hOwner = Open("velmora");
    const int Parts[] = {IDC_FWDPWR, IDC_CALCULATE, IDC_FWDSPIN};
    std::vector<qint64> Keys[2];
    for (std::vector<qint64> &BoxKeys : Keys) {
        // This drops the owner's own WM_INITDIALOG, so that the loop that ends the box below finds
        // the box and not its owner.
        Log.clear();
        // DialogBox returns only when the box is closed, so the checks and the closing are queued
        // beforehand and run inside its message loop.
        QTimer::singleShot(0, [&] {
            for (int nId : Parts) {
                const QWidget *lpPart = WidgetOf(GetDlgItem(hOwner, nId));
                EXPECT_FALSE(lpPart->isEnabled()) << nId;
                const QPalette &Palette = lpPart->palette();
                for (int nRole = 0; nRole < QPalette::NColorRoles; ++nRole) {
                    const auto Role = static_cast<QPalette::ColorRole>(nRole);
                    // NoRole stands for no role at all, so it has no colour to compare.
                    if (Role != QPalette::NoRole) {
                        EXPECT_EQ(Palette.brush(QPalette::Active, Role), Palette.brush(QPalette::Disabled, Role))
                            << nId << " role " << nRole;
                    }
                }
                // Copies of one palette share a cache key until one is changed, so equal keys in
                // both rounds mean that the palette was reused and not merely built alike.
                BoxKeys.push_back(Palette.cacheKey());
            }
            for (const Received &R : Sent(WM_INITDIALOG))
                EndDialog(R.hWnd, 0);
        });
        EXPECT_EQ(0, DialogBox(Instance(), "swr_about", hOwner, RecordingProc));
    }
    // If the callback had not run, both lists would be empty and equal; this makes sure that there
    // is one key for each part.
    ASSERT_EQ(std::size(Parts), Keys[0].size());
    EXPECT_EQ(Keys[0], Keys[1]);
}

TEST_F(DialogTest, GetMessageReturnsPostedMessagesBeforeTheQuitMessage)
{
    HWND hDlg = Open("velmora");
    // The quit is posted first on purpose: GetMessage must still hand out the later message and
    // report WM_QUIT only once the queue is empty.
    PostQuitMessage(3);
    PostMessage(hDlg, WM_USER, 1, 2);
    MSG Msg;
    ASSERT_TRUE(GetMessage(&Msg, 0, 0, 0));
    EXPECT_EQ(WM_USER, Msg.message);
    EXPECT_EQ(hDlg, Msg.hwnd);
    // GetMessage answers FALSE for WM_QUIT, which is what ends a message loop; wParam carries the
    // exit code 3.
    EXPECT_FALSE(GetMessage(&Msg, 0, 0, 0));
    EXPECT_EQ(WM_QUIT, Msg.message);
    EXPECT_EQ(3, Msg.wParam);
    // The quit is reported once and then gone.
    EXPECT_FALSE(PeekMessage(&Msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(DialogTest, MessageBoxShowsCaptionTextAndIconAndReturnsOnceAcknowledged)
{
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::WindowModality Modality = Qt::NonModal;
    // Runs inside MessageBox, which blocks until the button is clicked; what the box shows is
    // copied out because it can be looked at only while open.
    QTimer::singleShot(0, [&] {
        auto *lpBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, lpBox);
        Caption = lpBox->windowTitle();
        Text = lpBox->text();
        Icon = lpBox->icon();
        Modality = lpBox->windowModality();
        lpBox->defaultButton()->click();
    });
    // MB_ICONHAND becomes Qt's critical icon, and a system modal box blocks the whole application.
    EXPECT_EQ(IDOK, MessageBox(0, "Unable to display dialog", "System Error", MB_SYSTEMMODAL | MB_ICONHAND));
    EXPECT_EQ("System Error", Caption.toStdString());
    EXPECT_EQ("Unable to display dialog", Text.toStdString());
    EXPECT_EQ(QMessageBox::Critical, Icon);
    EXPECT_EQ(Qt::ApplicationModal, Modality);
}

struct StyleCase {
    UINT fuStyle;
    std::vector<std::string> Labels; /* left to right */
    std::string Default;
    int nEscapeAnswer; /* 0: Escape leaves the box open */
};

/* Every style's buttons in order, the default, and what Escape answers; a
   box that Escape cannot close is then answered with its default. */
TEST_F(DialogTest, MessageBoxStylesOfferTheirButtonsDefaultAndEscape)
{
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 count from the left, so in OK, Cancel the second is Cancel.
    // Escape answers IDCANCEL where there is a Cancel button and IDOK where OK stands alone; the
    // other two styles ignore it.
    const StyleCase Cases[] = {
        {MB_OK, {"OK"}, "OK", IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, "Cancel", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"&Yes", "&No"}, "&Yes", 0},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {"&Yes", "&No", "Cancel"}, "Cancel", IDCANCEL},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, "&Retry", IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {"&Abort", "&Retry", "&Ignore"}, "&Retry", 0},
    };
    for (const StyleCase &Case : Cases) {
        std::vector<std::string> Labels;
        std::string Default;
        bool bOpenAfterEscape = false;
        QTimer::singleShot(0, [&] {
            auto *lpBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, lpBox);
            QList<QAbstractButton *> Buttons = lpBox->buttons();
            // Qt does not promise to list the buttons as they are laid out, so they are sorted by
            // their position on the screen.
            std::sort(Buttons.begin(), Buttons.end(),
                      [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
            for (QAbstractButton *lpButton : Buttons)
                Labels.push_back(lpButton->text().toStdString());
            Default = lpBox->defaultButton()->text().toStdString();
            QTest::keyClick(lpBox, Qt::Key_Escape);
            bOpenAfterEscape = lpBox->isVisible();
            // A box that ignored Escape has to be closed here, or MessageBox would never return.
            if (bOpenAfterEscape)
                lpBox->defaultButton()->click();
        });
        int nAnswer = MessageBox(0, "Go on?", "Question", Case.fuStyle);
        EXPECT_EQ(Case.Labels, Labels) << "style " << Case.fuStyle;
        EXPECT_EQ(Case.Default, Default) << "style " << Case.fuStyle;
        EXPECT_EQ(Case.nEscapeAnswer == 0, bOpenAfterEscape) << "style " << Case.fuStyle;
        // If Escape closed the box, its exact answer is checked; otherwise the answer comes from
        // the default button and need only be some button's id.
        if (Case.nEscapeAnswer)
            EXPECT_EQ(Case.nEscapeAnswer, nAnswer) << "style " << Case.fuStyle;
        else
            EXPECT_NE(0, nAnswer) << "style " << Case.fuStyle;
    }
}

} // namespace
