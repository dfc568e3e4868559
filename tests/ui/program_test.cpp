// program_test.cpp: the whole program end to end: the real WinMain and dialog procedures on the real resources.
#include "program_driver.h"

#include "calculator.h"
#include "qt_accessibility.h"
#include "qt_dialog_frame.h"
#include "qt_driver.h"
#include "qt_edit.h"
#include "velmora.h"
#include "velmora_ids.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

const char *const TYPICAL_RESULT = "Fwd: 100.00   Rev: 4.00     SWR is: 1.50";

/* Clears both fields and the result line, for a test that needs them so;
   the calculator's state outlives each run. */
Step ClearFields()
{
    // The dialog is looked up when the step is played, not when the list is built: the lists are
    // made before WinMain runs, and there is no main dialog to name until then.
    return [] {
        SetDlgItemText(MainDialog(), IDC_FWDPWR, "");
        SetDlgItemText(MainDialog(), IDC_REVPWR, "");
        SetDlgItemText(MainDialog(), IDC_RESULT, "");
    };
}

// RunProgram has returned by the time TearDown counts, so an instance the run made and kept shows
// as a difference. Comparing with the count taken in SetUp, not with zero, keeps instances held
// from before the test out of the result.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { nLiveBefore = Win16LiveProcInstances(); }
    void TearDown() override { EXPECT_EQ(nLiveBefore, Win16LiveProcInstances()) << "procedure instances released"; }

    int nLiveBefore = 0;
};

TEST_F(ProgramTest, TypingInTheFieldsNeverOpensTheAboutBox)
{
    // The reverse field goes from "103" to "10" with Backspace, then Home and Delete take the 1
    // and leave "0". The keys go to whatever has the focus, so the first Type also relies on the
    // forward field having it at the start.
    EXPECT_EQ(0, RunProgram({
                     ClearFields(),
                     Type("102"),
                     Key(Qt::Key_Tab),
                     Type("103"),
                     Key(Qt::Key_Backspace),
                     Key(Qt::Key_Home),
                     Key(Qt::Key_Delete),
                     Check([] {
                         EXPECT_EQ(nullptr, AboutBox());
                         EXPECT_EQ("102", ItemText(IDC_FWDPWR));
                         EXPECT_EQ("0", ItemText(IDC_REVPWR));
                         // Calculate was never pressed, so the line is still as ClearFields left
                         // it.
                         EXPECT_EQ("", ItemText(IDC_RESULT));
                     }),
                     CloseFromWindowManager(),
                 }));
}

/* Opens the About box from the menu and checks it is up, modal over the
   main dialog, with the focus on OK. */
std::vector<Step> OpenAbout()
{
    // Two steps, so the check runs on a later turn of the loop than the command that opens the
    // box. Steps put after these find the box open and must close it themselves.
    return {
        Menu("Help", "About"),
        Check([] {
            QWidget *lpAbout = AboutBox();
            // A failed ASSERT leaves only this lambda; the steps after it are still played, so the
            // run still reaches its closing step.
            ASSERT_NE(nullptr, lpAbout);
            EXPECT_FALSE(IsWindowEnabled(MainDialog()));
            // The text is read as a Qt property, which needs no knowledge of the button's class.
            // With no focused widget the comparison is with "", which fails without touching a
            // null pointer.
            EXPECT_EQ("OK", QApplication::focusWidget() ? QApplication::focusWidget()->property("text").toString().toStdString() : "");
        }),
    };
}

// RunProgram takes one flat list; this lets a test mix its own steps with ready-made groups such
// as OpenAbout. The order of the groups, and of the steps in each, is kept.
std::vector<Step> Join(std::vector<std::vector<Step>> Parts)
{
    std::vector<Step> All;
    for (auto &Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

Step AboutIsClosed()
{
    return Check([] {
        EXPECT_EQ(nullptr, AboutBox());
        EXPECT_TRUE(IsWindowEnabled(MainDialog()));
        // Later Key and Type steps depend on this, since they go to the focused widget. The driver
        // hands the keyboard on at the start of each turn, before it plays the step, so one turn
        // after the box closes is enough.
        EXPECT_EQ(QtDriver().Backend().WidgetOf(MainDialog()), QApplication::activeWindow()) << "the main dialog has the keyboard again";
    });
}

TEST_F(ProgramTest, TheMainDialogTakesNoInputWhileTheAboutBoxIsOpen)
{
    // The clicks, the typed "99" and the close are sent straight to the main dialog's widgets,
    // because Key and Type would send them to the box. If the close or the click on Close got
    // through, the program would end early and RunProgram would report steps left unplayed.
    EXPECT_EQ(0, RunProgram(Join({
                     {ClearFields(), Type("100"), Key(Qt::Key_Tab), Type("4")},
                     OpenAbout(),
                     {
                         ClickItem(IDC_CALCULATE),
                         ClickArrow(IDC_FWDSPIN, true),
                         [] { QTest::keyClicks(ItemWidget(IDC_REVPWR), "99"); },
                         [] { QtDriver().Backend().WidgetOf(MainDialog())->close(); },
                         ClickItem(IDC_CLOSE),
                         Check([] {
                             EXPECT_NE(nullptr, AboutBox());
                             // A click taken by the up arrow would have raised this level by one,
                             // and "99" taken by the reverse field would have changed the 4.
                             EXPECT_EQ("100", ItemText(IDC_FWDPWR));
                             EXPECT_EQ("4", ItemText(IDC_REVPWR));
                             EXPECT_EQ("", ItemText(IDC_RESULT));
                         }),
                         Key(Qt::Key_Return),
                         AboutIsClosed(),
                         CloseFromWindowManager(),
                     },
                 })));
}

// Qt owns the interface and keeps it for the object, so callers must not delete it.
QAccessibleInterface *Accessible(QObject *lpObject) { return QAccessible::queryAccessibleInterface(lpObject); }

/* What an assistive tool does: press a button, set a field's text, choose
   a menu item, through the interfaces Qt puts on the accessibility bus. */
void PressThroughAccessibility(int nId)
{
    // The ASSERTs return from this helper only; the calling step carries on. A press that is
    // accepted clicks the button later, so a caller that wants the result has to wait for it.
    QAccessibleInterface *lpButton = Accessible(ItemWidget(nId));
    ASSERT_NE(nullptr, lpButton);
    ASSERT_NE(nullptr, lpButton->actionInterface());
    lpButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

void SetTextThroughAccessibility(int nId, const QString &Text)
{
    QAccessibleInterface *lpField = Accessible(ItemWidget(nId));
    ASSERT_NE(nullptr, lpField);
    lpField->setText(QAccessible::Value, Text);
}

void ChooseAboutThroughAccessibility()
{
    auto *lpFrame = static_cast<win16::DialogFrame *>(QtDriver().Backend().WidgetOf(MainDialog()));
    // Found by position, the first item of the second menu, where the Menu step goes by text. A
    // change in the order of the menus must be followed here.
    QAction *lpAbout = lpFrame->MenuBar()->actions().at(1)->menu()->actions().at(0);
    lpAbout->trigger();
}

/* While the About box is open the main dialog's controls report disabled
   and refuse what an assistive tool asks of them; afterwards they act and
   the focus is where it was. */
TEST_F(ProgramTest, UnderTheAboutBoxAssistiveToolsCanNeitherSeeNorUseTheMainDialogAsEnabled)
{
    EXPECT_EQ(0, RunProgram(Join({
                     {ClearFields(), Type("100"), Key(Qt::Key_Tab), Type("4")},
                     OpenAbout(),
                     {
                         Check([] {
                             for (int nId : {IDC_FWDPWR, IDC_REVPWR, IDC_CALCULATE, IDC_CLOSE})
                                 EXPECT_TRUE(Accessible(ItemWidget(nId))->state().disabled) << nId;
                         }),
                         [] { SetTextThroughAccessibility(IDC_FWDPWR, "1e9"); },
                         [] {
                             PressThroughAccessibility(IDC_CALCULATE);
                             /* A press that is taken shows the button down at once and clicks
                                it a moment later; one refused never does. */
                             EXPECT_FALSE(static_cast<QAbstractButton *>(ItemWidget(IDC_CALCULATE))->isDown());
                         },
                         [] { ChooseAboutThroughAccessibility(); },
                         [] { SetTextThroughAccessibility(IDC_RESULT, "SWR is: 1.00"); },
                         Check([] {
                             EXPECT_EQ("100", ItemText(IDC_FWDPWR));
                             EXPECT_EQ("", ItemText(IDC_RESULT)) << "no calculation behind the box";
                             EXPECT_EQ(1, static_cast<int>(QApplication::topLevelWidgets().count(AboutBox())));
                         }),
                         Key(Qt::Key_Return),
                         AboutIsClosed(),
                         Check([] {
                             EXPECT_FALSE(Accessible(ItemWidget(IDC_CALCULATE))->state().disabled);
                             // Tab had moved the focus to the reverse field before the box was
                             // opened.
                             EXPECT_EQ(ItemWidget(IDC_REVPWR), QApplication::focusWidget()) << "the focus back where it was";
                         }),
                         [] { PressThroughAccessibility(IDC_CALCULATE); },
                         Check([] {
                             /* A pressed button shows itself down a moment before it clicks. */
                             EXPECT_TRUE(QTest::qWaitFor([] { return !ItemText(IDC_RESULT).empty(); }));
                             // The ratio follows from the two levels: the root of 4/100 is 0.2,
                             // and (1 + 0.2) / (1 - 0.2) is 1.50.
                             EXPECT_EQ("Fwd: 100.00   Rev: 4.00     SWR is: 1.50", ItemText(IDC_RESULT));
                         }),
                         CloseFromWindowManager(),
                     },
                 })));
}

/* Every part of the main dialog an assistive tool can reach, its own
   interface first. */
std::vector<QAccessibleInterface *> EveryPart()
{
    // The list is both the result and the queue: children are added at its end and visited in
    // their turn, so the walk goes level by level. It uses an index because push_back may move the
    // elements and would invalidate an iterator.
    std::vector<QAccessibleInterface *> Parts{Accessible(QtDriver().Backend().WidgetOf(MainDialog()))};
    for (size_t i = 0; i < Parts.size(); ++i)
        for (int n = 0; n < Parts[i]->childCount(); ++n)
            if (QAccessibleInterface *lpChild = Parts[i]->child(n))
                Parts.push_back(lpChild);
    return Parts;
}

// The item must exist and have an accessible interface; neither is checked here.
QAccessibleEditableTextInterface *Editable(int nId) { return Accessible(ItemWidget(nId))->editableTextInterface(); }

/* Whatever an assistive tool writes into the main dialog while the About
   box is open is refused, as keys are: a field's text set, replaced (the
   bus's SetTextContents), inserted, deleted or pasted, every action of
   every part and every value a part offers. Afterwards what it writes goes
   in as typing does, through the edit rules. */
TEST_F(ProgramTest, UnderTheAboutBoxNoWriteOfAnAssistiveToolReachesTheMainDialog)
{
    // Each write would leave a visible mark if it were taken: inserting at 1 turns "4" into "49",
    // and deleting from 0 to 2 turns "100" into "0". The table must outlive RunProgram, as the
    // checks below refer to its entries.
    const struct {
        const char *lpName;
        std::function<void()> Write;
    } Writes[] = {
        {"the value set", [] { Accessible(ItemWidget(IDC_FWDPWR))->setText(QAccessible::Value, "999"); }},
        {"the text replaced", [] { Editable(IDC_FWDPWR)->replaceText(0, 3, "999"); }},
        {"text inserted", [] { Editable(IDC_REVPWR)->insertText(1, "9"); }},
        {"text deleted", [] { Editable(IDC_FWDPWR)->deleteText(0, 2); }},
        {"the clipboard pasted",
         [] {
             QGuiApplication::clipboard()->setText("999");
             Editable(IDC_REVPWR)->insertText(0, QGuiApplication::clipboard()->text());
         }},
        {"the result line replaced", [] { Editable(IDC_RESULT)->replaceText(0, 0, "SWR is: 1.00"); }},
        {"every action of every part",
         [] {
             // The parts are collected once before the first action, so the walk itself is not
             // disturbed by what an action does. The actions include those of the Close button and
             // the menus.
             for (QAccessibleInterface *lpPart : EveryPart())
                 if (QAccessibleActionInterface *lpActions = lpPart->actionInterface())
                     for (const QString &Action : lpActions->actionNames())
                         lpActions->doAction(Action);
         }},
        {"every value of every part",
         [] {
             for (QAccessibleInterface *lpPart : EveryPart())
                 if (QAccessibleValueInterface *lpValue = lpPart->valueInterface())
                     lpValue->setCurrentValue(lpValue->maximumValue());
         }},
    };
    std::vector<Step> Steps = Join({{ClearFields(), Type("100"), Key(Qt::Key_Tab), Type("4")}, OpenAbout()});
    for (const auto &W : Writes) {
        // The write and its check are separate steps on successive turns, so the eight writes add
        // sixteen steps. Checking after each one lets the message name the write that got through.
        Steps.push_back(W.Write);
        // W is a reference into the table, so capturing it stays valid while the steps are played;
        // a loop variable held by value would be gone by then.
        Steps.push_back(Check([&W] {
            EXPECT_EQ("100", ItemText(IDC_FWDPWR)) << W.lpName;
            EXPECT_EQ("4", ItemText(IDC_REVPWR)) << W.lpName;
            EXPECT_EQ("", ItemText(IDC_RESULT)) << W.lpName;
            // An open menu would also take the Return meant for the box, since FocusTarget prefers
            // a popup.
            EXPECT_EQ(nullptr, QApplication::activePopupWidget()) << W.lpName << ": no menu opens";
            EXPECT_EQ(1, static_cast<int>(QApplication::topLevelWidgets().count(AboutBox()))) << W.lpName;
            EXPECT_FALSE(IsWindowEnabled(MainDialog())) << W.lpName;
        }));
    }
    Steps.insert(Steps.end(), {
                                  Key(Qt::Key_Return),
                                  AboutIsClosed(),
                                  [] { Editable(IDC_FWDPWR)->replaceText(0, 3, "999"); },
                                  [] { Editable(IDC_REVPWR)->insertText(1, QString(40, '7')); },
                                  Check([] {
                                      EXPECT_EQ("999", ItemText(IDC_FWDPWR));
                                      auto *lpReverse = static_cast<win16::EditControl *>(ItemWidget(IDC_REVPWR));
                                      EXPECT_EQ('4', ItemText(IDC_REVPWR)[0]) << "inserted after the 4";
                                      // All 41 characters need not fit, and how many do depends on
                                      // the font, so the test compares widths and not a count.
                                      EXPECT_LE(lpReverse->fontMetrics().horizontalAdvance(lpReverse->text()),
                                                lpReverse->VisibleTextWidth())
                                          << "no wider than the field, as typing";
                                      // The 4 and at least three sevens: the insertion was cut to
                                      // fit, not refused outright.
                                      EXPECT_GT(ItemText(IDC_REVPWR).size(), 3u);
                                  }),
                                  [] { Editable(IDC_RESULT)->replaceText(0, 0, "SWR is: 1.00"); },
                                  Check([] { EXPECT_EQ("", ItemText(IDC_RESULT)) << "the result line takes no typing"; }),
                                  CloseFromWindowManager(),
                              });
    EXPECT_EQ(0, RunProgram(Steps));
}

/* What a screen reader hears without the focus moving: the result line
   after Calculate, and a level stepped by an arrow, unless its field has
   the focus and is read there anyway. */
TEST_F(ProgramTest, TheResultAndASteppedLevelAreAnnouncedOnce)
{
    // The frame is looked up at each call, because the dialog exists only while the steps are
    // being played.
    auto Notice = [] { return static_cast<win16::DialogFrame *>(QtDriver().Backend().WidgetOf(MainDialog()))->Notice(); };
    auto Heard = [&](int nCount, const char *lpLast) {
        return Check([=] {
            // The count runs on through the whole run, so an unchanged count with the same last
            // text means that nothing new was announced.
            EXPECT_EQ(nCount, Notice()->Count());
            EXPECT_EQ(lpLast, Notice()->accessibleName().toStdString());
        });
    };
    // The second Tab reaches Calculate and Return presses it: the first notice. The arrows then
    // step 4 to 5.00 and 100 to 99.00 while neither field has the focus, and the emptied fields
    // give the fourth. Three more Tabs bring the focus to the reverse field, where an arrow click
    // must leave the count at 4.
    EXPECT_EQ(0, RunProgram(Join({
                     {ClearFields(), Type("100"), Key(Qt::Key_Tab), Type("4"), Key(Qt::Key_Tab), Key(Qt::Key_Return)},
                     {Heard(1, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50")},
                     {ClickArrow(IDC_REVSPIN, true), Heard(2, "5.00")},
                     {ClickArrow(IDC_FWDSPIN, false), Heard(3, "99.00")},
                     {ClearFields(), Key(Qt::Key_Return), Heard(4, "Power levels must be numbers > 0")},
                     {Key(Qt::Key_Tab), Key(Qt::Key_Tab), Key(Qt::Key_Tab)},
                     {Check([] { EXPECT_EQ(ItemWidget(IDC_REVPWR), QApplication::focusWidget()); })},
                     {ClickArrow(IDC_REVSPIN, true), Heard(4, "Power levels must be numbers > 0")},
                     {CloseFromWindowManager()},
                 })));
}

TEST_F(ProgramTest, TheWindowManagersCloseReturnsThroughWinMainWithZero)
{
    // No real count is -1, so the last comparison also fails if the step was never played.
    int nDuring = -1;
    EXPECT_EQ(0, RunProgram({
                     Check([&] { nDuring = Win16LiveProcInstances(); }),
                     CloseFromWindowManager(),
                 }));
    EXPECT_EQ(nLiveBefore + 1, nDuring) << "the main dialog's procedure instance, held while the loop runs";
}

TEST_F(ProgramTest, DestroyingTheMainDialogEndsTheLoopWithZero)
{
    // Here the dialog goes without being asked to close. Should the loop run on, the driver posts
    // a quit with -1 after its idle turns, so the test fails and does not hang.
    EXPECT_EQ(0, RunProgram({[] { DestroyWindow(MainDialog()); }}));
}

TEST_F(ProgramTest, StartedMinimisedItShowsAsItsIcon)
{
    // The driver counts a minimised dialog as up even when it is not the active window; otherwise
    // it would wait out its idle turns before the first step.
    EXPECT_EQ(0, RunProgram({
                                Check([] {
                                    QWidget *lpFrame = QtDriver().Backend().WidgetOf(MainDialog());
                                    EXPECT_TRUE(lpFrame->isMinimized());
                                    EXPECT_FALSE(lpFrame->windowIcon().isNull());
                                    // The window's own icon was checked just above; this one is
                                    // the class's, which must be the handle that loading ICON_1
                                    // gives.
                                    EXPECT_EQ(LoadIcon(hInst, "ICON_1"), GetClassWord(MainDialog(), GCW_HICON));
                                }),
                                CloseFromWindowManager(),
                            },
                            SW_SHOWMINIMIZED));
}

} // namespace
