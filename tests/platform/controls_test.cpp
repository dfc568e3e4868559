// controls_test.cpp: controls as a Windows program sees them: the edit width limit, buttons, and scroll bar codes.
#include "driven_clock.h"
#include "layer_fixture.h"

#include "qt_edit.h"
#include "qt_scroll_bar.h"
#include "velmora_ids.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QApplication>

#include <functional>
#include <QTest>

namespace {

using ControlTest = LayerTest;

// The cast is unchecked, so nId must be the id of an edit control in that dialog.
QLineEdit *EditOf(HWND hDlg, int nId) { return static_cast<QLineEdit *>(WidgetOf(GetDlgItem(hDlg, nId))); }

// The width limit is checked from both sides: the text that stays must fit the visible width, and
// one more 7 must not, so a paste cut too short fails as surely as one cut too long.
TEST_F(ControlTest, APastedMegabyteOverASelectionFillsExactlyTheVisibleWidth)
{
    HWND hDlg = Open("velmora");
    QLineEdit *lpEdit = EditOf(hDlg, IDC_FWDPWR);
    auto *lpControl = static_cast<win16::EditControl *>(lpEdit);
    SetFocus(GetDlgItem(hDlg, IDC_FWDPWR));
    TypeText(hDlg, "1");
    // The typed 1 is selected so that the paste has something to replace; if it stayed in the
    // field, the comparison with nothing but sevens would fail.
    Press(hDlg, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QString(1 << 20, '7'));
    Press(hDlg, Qt::Key_V, Qt::ControlModifier);
    const QString Text = lpEdit->text();
    // Text is compared with as many sevens as it has characters, which an empty field would pass
    // too; the last check is what demands a full field.
    EXPECT_EQ(QString(Text.size(), '7'), Text);
    EXPECT_LE(lpEdit->fontMetrics().horizontalAdvance(Text), lpControl->VisibleTextWidth());
    EXPECT_GT(lpEdit->fontMetrics().horizontalAdvance(Text + "7"), lpControl->VisibleTextWidth());
}

// One field takes three texts in turn, so the last step also shows that the smaller font and the
// tool tip of the earlier texts are taken back.
TEST_F(ControlTest, AReadOnlyLineTooWideForItsFieldIsDrawnSmallerToFit)
{
    HWND hDlg = Open("velmora");
    auto *lpResult = static_cast<win16::EditControl *>(EditOf(hDlg, IDC_RESULT));
    // A copy made before any text is set, as the measure for each later size.
    const QFont Normal = lpResult->font();
    const std::string Wide = "Fwd: 1.7976931348623157e+308 Rev: 1.7e+308 SWR is: 1.80e+16";
    SetDlgItemText(hDlg, IDC_RESULT, Wide.c_str());
    EXPECT_LT(lpResult->font().pointSizeF(), Normal.pointSizeF());
    EXPECT_LE(lpResult->fontMetrics().horizontalAdvance(lpResult->text()), lpResult->VisibleTextWidth()) << "seen whole";
    EXPECT_EQ(Wide, lpResult->toolTip().toStdString());

    // For this text only the lower bound of the font size is checked, not that the line fits; the
    // tool tip must still hold it in full. The 0.01 allows for rounding in the point size.
    const std::string Widest(79, 'W');
    SetDlgItemText(hDlg, IDC_RESULT, Widest.c_str());
    EXPECT_GE(lpResult->font().pointSizeF(), Normal.pointSizeF() * 0.5 - 0.01) << "never below half its size";
    EXPECT_EQ(Widest, lpResult->toolTip().toStdString());

    SetDlgItemText(hDlg, IDC_RESULT, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50");
    EXPECT_EQ(Normal.pointSizeF(), lpResult->font().pointSizeF());
    EXPECT_TRUE(lpResult->toolTip().isEmpty());
}

struct ScrollCall {
    WPARAM wCode;
    HWND hBar;
};

// The scroll messages recorded since Log was last cleared, in the order they came. The bar's
// handle is the high word of lParam.
std::vector<ScrollCall> ScrollCalls()
{
    std::vector<ScrollCall> Calls;
    for (const Received &R : Sent(WM_VSCROLL))
        Calls.push_back({R.wParam, HIWORD(R.lParam)});
    return Calls;
}

std::vector<WPARAM> Codes(const std::vector<ScrollCall> &Calls)
{
    std::vector<WPARAM> Result;
    for (const ScrollCall &C : Calls)
        Result.push_back(C.wCode);
    return Result;
}

// The two kinds are told apart by HasThumb alone: the power field's spin bar must have none, the
// bar with id 202 in the keys dialog must have one.
TEST_F(ControlTest, ASpinBarIsAPairOfArrowsAndATallerBarHasATrackAndThumb)
{
    HWND hSpin = GetDlgItem(Open("velmora"), IDC_FWDSPIN);
    EXPECT_FALSE(static_cast<win16::ScrollBarControl *>(WidgetOf(hSpin))->HasThumb());
    HWND hTall = GetDlgItem(Open("keys"), 202);
    EXPECT_TRUE(static_cast<win16::ScrollBarControl *>(WidgetOf(hTall))->HasThumb());
}

/* A held arrow stops the moment it stops being pressed, also for reasons
   only a window system has: the release that the arrow never sees (a menu
   or another control took it) counts as well as its own, and so does the
   program losing the focus. */
TEST_F(ControlTest, AHoldEndsWhenTheReleaseGoesElsewhereOrTheProgramIsLeft)
{
    // End does what must stop the hold, and Undo clears away what End left open before the next
    // case uses the same bar.
    const struct {
        const char *lpName;
        std::function<void(HWND hDlg, QWidget *lpBar)> End;
        std::function<void(HWND hDlg)> Undo;
    } Cases[] = {
        {"a menu opened, the release on it",
         [](HWND hDlg, QWidget *) {
             // Alt+H opens a menu only because the test gave the dialog its menu bar beforehand.
             // The ASSERT below leaves just this lambda, not the test.
             Press(hDlg, Qt::Key_H, Qt::AltModifier);
             QWidget *lpPopup = QApplication::activePopupWidget();
             ASSERT_NE(nullptr, lpPopup);
             QTest::mouseRelease(lpPopup, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
             QTest::keyClick(lpPopup, Qt::Key_Escape);
         },
         [](HWND) {
             // Escape may leave a popup open, and an open popup would take the next case's mouse
             // events, so they are closed until none is active.
             while (QWidget *lpPopup = QApplication::activePopupWidget())
                 lpPopup->close();
         }},
        {"the release on another control",
         [](HWND hDlg, QWidget *) {
             QTest::mouseRelease(WidgetOf(GetDlgItem(hDlg, IDC_CALCULATE)), Qt::LeftButton);
         },
         [](HWND) {}},
        {"the program left", [](HWND, QWidget *) { QApplication::sendEvent(qApp, new QEvent(QEvent::ApplicationDeactivate)); },
         [](HWND) {}},
    };
    HWND hDlg = Open("velmora");
    SetMenu(hDlg, LoadMenu(Instance(), "VSWR"));
    HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
    auto *lpBar = static_cast<win16::ScrollBarControl *>(WidgetOf(hBar));
    const QPoint Up = lpBar->PartRect(win16::ScrollBarControl::Part::LineUp).center();
    // The clock is set up before the first press and outlives each case, so that PassTime governs
    // the repeats of the held arrow.
    DrivenClock Clock;
    for (const auto &Case : Cases) {
        Log.clear();
        QTest::mousePress(lpBar, Qt::LeftButton, Qt::NoModifier, Up);
        PassTime(400, [hDlg] { Pump(hDlg); });
        Case.End(hDlg, lpBar);
        Pump(hDlg);
        // Counted after the pump, so that what the end of the hold itself sends is included; the
        // count must then stay the same through another 450 of passed time.
        const size_t nAtEnd = ScrollCalls().size();
        PassTime(450, [hDlg] { Pump(hDlg); });
        std::vector<WPARAM> Seen = Codes(ScrollCalls());
        EXPECT_EQ(nAtEnd, Seen.size()) << Case.lpName << ": no step after the hold ended";
        // A single step gives two codes, SB_LINEUP and SB_ENDSCROLL, so three or more show that
        // the arrow did repeat. The check also keeps the index size() - 2 below in range.
        ASSERT_GE(Seen.size(), 3u) << Case.lpName;
        EXPECT_EQ(SB_LINEUP, Seen[Seen.size() - 2]) << Case.lpName;
        EXPECT_EQ(SB_ENDSCROLL, Seen.back()) << Case.lpName;
        Case.Undo(hDlg);
        // The bar gets its own release at last, so that the next press starts with the button up;
        // whatever this sends is dropped by Log.clear() at the top of the loop.
        QTest::mouseRelease(lpBar, Qt::LeftButton, Qt::NoModifier, Up);
        Pump(hDlg);
    }
}

} // namespace
