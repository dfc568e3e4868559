// accessibility_test.cpp: what the layer's dialogs show to assistive technology through Qt: roles, names, the spin bars' actions, modal boxes and announcements.
#include "layer_fixture.h"

#include "qt_accessibility.h"
#include "qt_dialog_frame.h"
#include "velmora_ids.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using AccessibilityTest = LayerTest;

QAccessibleInterface *Accessible(HWND hWnd) { return QAccessible::queryAccessibleInterface(WidgetOf(hWnd)); }

/* What the dialog's notice has announced: its count, and its last text as
   its accessible name. (Qt sends no accessibility events without a bus,
   so the count stands for the events; the screen-reader run hears them.) */
struct Heard {
    int nCount;
    std::string Last;
};

Heard NoticeOf(HWND hDlg)
{
    const win16::NoticeWidget *lpNotice = static_cast<win16::DialogFrame *>(WidgetOf(hDlg))->Notice();
    QAccessibleInterface *lpAccessible = QAccessible::queryAccessibleInterface(const_cast<win16::NoticeWidget *>(lpNotice));
    EXPECT_EQ(QAccessible::Notification, lpAccessible->role());
    return {lpNotice->Count(), lpAccessible->text(QAccessible::Name).toStdString()};
}

/* Every control of the main dialog with the role it has on Windows, and
   fields and spin bars named by the label on their row. */
TEST_F(AccessibilityTest, EveryWindowHasItsRoleAndName)
{
    HWND hDlg = Open("velmora");
    const struct {
        int nId; /* 0: the dialog itself */
        QAccessible::Role Role;
        const char *lpName;
    } Cases[] = {
        {0, QAccessible::Dialog, "Velmora"},
        {IDC_FWDPWR, QAccessible::EditableText, "Forward Power"},
        {IDC_REVPWR, QAccessible::EditableText, "Reverse Power"},
        {IDC_CALCULATE, QAccessible::Button, "Calculate"},
        {IDC_CLOSE, QAccessible::Button, "Close"},
        {IDC_FWDSPIN, QAccessible::ScrollBar, "Forward Power"},
        {IDC_REVSPIN, QAccessible::ScrollBar, "Reverse Power"},
    };
    for (const auto &Case : Cases) {
        QAccessibleInterface *lpAccessible = Accessible(Case.nId ? GetDlgItem(hDlg, Case.nId) : hDlg);
        ASSERT_NE(nullptr, lpAccessible) << Case.lpName;
        EXPECT_EQ(Case.Role, lpAccessible->role()) << Case.lpName;
        EXPECT_EQ(Case.lpName, lpAccessible->text(QAccessible::Name).toStdString()) << Case.nId;
    }
    EXPECT_FALSE(Accessible(hDlg)->state().modal) << "a modeless dialog";
}

/* An assistive tool steps a level through a spin bar's actions, with the
   codes a click on the arrow sends. */
TEST_F(AccessibilityTest, ASpinBarsArrowsAreItsActionsAndStepAsAClickDoes)
{
    HWND hDlg = Open("velmora");
    HWND hBar = GetDlgItem(hDlg, IDC_FWDSPIN);
    QAccessibleActionInterface *lpActions = Accessible(hBar)->actionInterface();
    ASSERT_NE(nullptr, lpActions);
    EXPECT_EQ((QStringList{QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()}),
              lpActions->actionNames());
    Log.clear();
    lpActions->doAction(QAccessibleActionInterface::increaseAction());
    lpActions->doAction(QAccessibleActionInterface::decreaseAction());
    std::vector<Received> Scrolls = Sent(WM_VSCROLL);
    ASSERT_EQ(4u, Scrolls.size());
    const WPARAM Expected[] = {SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Expected[i], Scrolls[i].wParam) << i;
        EXPECT_EQ(hBar, HIWORD(Scrolls[i].lParam)) << i;
    }

    EnableWindow(hDlg, FALSE);
    Log.clear();
    lpActions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_TRUE(Sent(WM_VSCROLL).empty()) << "nothing while the dialog is disabled";
    EXPECT_TRUE(Accessible(hBar)->state().disabled);
    EnableWindow(hDlg, TRUE);
}

/* A box run by DialogBox is modal on the bus too. */
TEST_F(AccessibilityTest, AModalBoxIsMarkedModal)
{
    HWND hOwner = Open("velmora");
    bool bModal = false;
    std::string Name;
    QTimer::singleShot(0, [&] {
        for (const Received &R : Sent(WM_INITDIALOG))
            if (R.hWnd != hOwner) {
                bModal = Accessible(R.hWnd)->state().modal;
                Name = Accessible(R.hWnd)->text(QAccessible::Name).toStdString();
                EndDialog(R.hWnd, 0);
            }
    });
    DialogBox(Instance(), "swr_about", hOwner, RecordingProc);
    EXPECT_TRUE(bModal);
    EXPECT_EQ("About Velmora", Name);
}

/* What the program writes into a read-only field (a result line) is
   announced, once each time, without the focus moving; what it writes into
   an editable field is not. */
TEST_F(AccessibilityTest, AReadOnlyFieldsNewTextIsAnnouncedOnce)
{
    HWND hDlg = Open("velmora");
    QWidget *lpFocus = QApplication::focusWidget();
    const int nBefore = NoticeOf(hDlg).nCount;
    SetDlgItemText(hDlg, IDC_RESULT, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50");
    EXPECT_EQ(nBefore + 1, NoticeOf(hDlg).nCount);
    EXPECT_EQ("Fwd: 100.00   Rev: 4.00     SWR is: 1.50", NoticeOf(hDlg).Last);
    SetDlgItemText(hDlg, IDC_FWDPWR, "100.00  ");
    SetDlgItemText(hDlg, IDC_RESULT, "Fwd: 100.00   Rev: 4.00     SWR is: 1.50");
    EXPECT_EQ(nBefore + 1, NoticeOf(hDlg).nCount) << "an editable field, and the same text again, say nothing";
    SetDlgItemText(hDlg, IDC_RESULT, "Power levels must be numbers > 0");
    EXPECT_EQ(nBefore + 2, NoticeOf(hDlg).nCount);
    EXPECT_EQ("Power levels must be numbers > 0", NoticeOf(hDlg).Last);
    EXPECT_EQ(lpFocus, QApplication::focusWidget());
}

} // namespace
