// accessibility_test.cpp: what the layer's dialogs show to assistive technology through Qt: roles, names, the spin bars' actions, modal boxes and announcements.
#include "layer_fixture.h"

#include "qt_accessibility.h"
#include "qt_dialog_frame.h"
#include "velmora_ids.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

/* Every control with the role it has on Windows: fields named by the label
   on their row (or, the line the program writes its answers in, "Result"),
   spin bars by what they do to their field, labels by their text as shown. */
TEST_F(AccessibilityTest, EveryWindowHasItsRoleAndName)
{
    HWND hDlg = Open("velmora");
    HWND hKeys = Open("keys");
    const struct {
        HWND hDlg;
        int nId; /* 0: the dialog itself */
        QAccessible::Role Role;
        const char *lpName;
    } Cases[] = {
        {hDlg, 0, QAccessible::Dialog, "Velmora"},
        {hDlg, IDC_FWDPWR, QAccessible::EditableText, "Forward Power"},
        {hDlg, IDC_REVPWR, QAccessible::EditableText, "Reverse Power"},
        {hDlg, IDC_CALCULATE, QAccessible::Button, "Calculate"},
        {hDlg, IDC_CLOSE, QAccessible::Button, "Close"},
        {hDlg, IDC_FWDSPIN, QAccessible::ScrollBar, "Step Forward Power"},
        {hDlg, IDC_REVSPIN, QAccessible::ScrollBar, "Step Reverse Power"},
        {hDlg, IDC_RESULT, QAccessible::EditableText, "Result"},
        {hKeys, 203, QAccessible::EditableText, "Name"},
        {hKeys, IDOK, QAccessible::Button, "OK"},
    };
    for (const auto &Case : Cases) {
        QAccessibleInterface *lpAccessible = Accessible(Case.nId ? GetDlgItem(Case.hDlg, Case.nId) : Case.hDlg);
        ASSERT_NE(nullptr, lpAccessible) << Case.lpName;
        EXPECT_EQ(Case.Role, lpAccessible->role()) << Case.lpName;
        EXPECT_EQ(Case.lpName, lpAccessible->text(QAccessible::Name).toStdString()) << Case.nId;
    }
    EXPECT_FALSE(Accessible(hDlg)->state().modal) << "a modeless dialog";
    /* A field is written, the result line only read. */
    for (int nId : {IDC_FWDPWR, IDC_RESULT}) {
        const QAccessible::State State = Accessible(GetDlgItem(hDlg, nId))->state();
        EXPECT_EQ(nId == IDC_FWDPWR, static_cast<bool>(State.editable)) << nId;
        EXPECT_EQ(nId == IDC_RESULT, static_cast<bool>(State.readOnly)) << nId;
    }
}

void CollectNames(QAccessibleInterface *lpAccessible, std::vector<std::string> &Names, std::vector<QObject *> &Objects)
{
    const std::string Name = lpAccessible->text(QAccessible::Name).toStdString();
    if (!Name.empty())
        Names.push_back(Name);
    Objects.push_back(lpAccessible->object());
    for (int i = 0; i < lpAccessible->childCount(); ++i)
        if (QAccessibleInterface *lpChild = lpAccessible->child(i))
            CollectNames(lpChild, Names, Objects);
}

/* A screen reader tells the parts of a dialog apart by their names: no two
   share one, and the icon, mere decoration, is not among them. */
TEST_F(AccessibilityTest, NoTwoPartsOfADialogShareANameAndTheIconIsLeftOut)
{
    for (const char *lpTemplate : {"velmora", "swr_about", "keys"}) {
        HWND hDlg = Open(lpTemplate);
        if (std::string(lpTemplate) == "velmora")
            SetMenu(hDlg, LoadMenu(Instance(), "VSWR"));
        std::vector<std::string> Names;
        std::vector<QObject *> Objects;
        CollectNames(Accessible(hDlg), Names, Objects);
        std::sort(Names.begin(), Names.end());
        const auto Twice = std::adjacent_find(Names.begin(), Names.end());
        EXPECT_TRUE(Twice == Names.end()) << lpTemplate << ": two called " << *Twice;
        for (QLabel *lpLabel : WidgetOf(hDlg)->findChildren<QLabel *>())
            if (!lpLabel->pixmap().isNull()) {
                EXPECT_TRUE(std::find(Objects.begin(), Objects.end(), lpLabel) == Objects.end()) << lpTemplate << ": the icon";
            }
    }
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
