// qt_menus.cpp: the window backend's menus: the menu bar made from the menu's items, opened from the keyboard, its selected title drawn highlighted.
#include "qt_backend.h"

#include "labels.h"
#include "qt_dialog_frame.h"
#include "qt_shared.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

namespace win16 {

namespace {

/* The menu bar's style: Alt alone (or F10, which the backend turns into
   it) selects the menu bar for the keyboard, as on Windows, and the
   selected pop-up's title shows highlighted even before it is opened. */
class MenuKeyboardStyle : public QProxyStyle {
public:
    int styleHint(StyleHint Hint, const QStyleOption *lpOption, const QWidget *lpWidget,
                  QStyleHintReturn *lpReturn) const override;
    void drawControl(ControlElement Element, const QStyleOption *lpOption, QPainter *lpPainter,
                     const QWidget *lpWidget) const override;
};

int MenuKeyboardStyle::styleHint(StyleHint Hint, const QStyleOption *lpOption, const QWidget *lpWidget,
                                 QStyleHintReturn *lpReturn) const
{
    if (Hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(Hint, lpOption, lpWidget, lpReturn);
}

void MenuKeyboardStyle::drawControl(ControlElement Element, const QStyleOption *lpOption, QPainter *lpPainter,
                                    const QWidget *lpWidget) const
{
    if (Element == CE_MenuBarItem && (lpOption->state & State_Selected)) {
        if (auto *lpItem = qstyleoption_cast<const QStyleOptionMenuItem *>(lpOption)) {
            QStyleOptionMenuItem Selected = *lpItem;
            Selected.state |= State_Sunken;
            QProxyStyle::drawControl(Element, &Selected, lpPainter, lpWidget);
            return;
        }
    }
    QProxyStyle::drawControl(Element, lpOption, lpPainter, lpWidget);
}

} // namespace

void QtBackend::SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    if (!lpFrame)
        return;
    if (Menu.empty()) {
        lpFrame->SetMenuBar(nullptr);
        return;
    }
    auto *lpBar = new QMenuBar(lpFrame);
    lpBar->setNativeMenuBar(false);
    auto *lpStyle = new MenuKeyboardStyle;
    lpStyle->setParent(lpBar);
    lpBar->setStyle(lpStyle);
    auto AddItems = [hDlg](auto &Self, QWidget *lpTo, const std::vector<MenuItemTemplate> &Items) -> void {
        for (const MenuItemTemplate &Item : Items) {
            const QString Text = FromUtf8(WithChoosingLetterMarked(Item.Text));
            QAction *lpAction;
            if (Item.Flags & MENU_FLAG_POPUP) {
                auto *lpPopup = new QMenu(Text, lpTo);
                Self(Self, lpPopup, Item.Children);
                lpAction = lpPopup->menuAction();
            } else if (IsMenuSeparator(Item)) {
                lpAction = new QAction(lpTo);
                lpAction->setSeparator(true);
            } else {
                lpAction = new QAction(Text, lpTo);
                WORD wId = Item.Id;
                QObject::connect(lpAction, &QAction::triggered, lpAction, [hDlg, wId] { OnMenuCommand(hDlg, wId); });
            }
            lpAction->setEnabled(!(Item.Flags & (MENU_FLAG_GRAYED | MENU_FLAG_DISABLED)));
            if (Item.Flags & MENU_FLAG_CHECKED) {
                lpAction->setCheckable(true);
                lpAction->setChecked(true);
            }
            lpTo->addAction(lpAction);
        }
    };
    AddItems(AddItems, lpBar, Menu);
    lpFrame->SetMenuBar(lpBar);
}

void QtBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogFrame *lpFrame = FrameOf(hDlg);
    QMenuBar *lpBar = lpFrame ? lpFrame->MenuBar() : nullptr;
    if (!lpBar || lpBar->actions().isEmpty())
        return;
    if (nPopup < 0) {
        SelectMenuBar(lpFrame);
        return;
    }
    /* A pop-up opened from the keyboard has its first item selected, so
       that Enter chooses it, as on Windows; one opened by the mouse has none. */
    QAction *lpAction = lpBar->actions().value(nPopup);
    if (!lpAction)
        return;
    lpBar->setActiveAction(lpAction);
    if (QMenu *lpPopup = lpAction->menu())
        for (QAction *lpItem : lpPopup->actions())
            if (lpItem->isEnabled() && !lpItem->isSeparator() && lpItem->isVisible()) {
                lpPopup->setActiveAction(lpItem);
                break;
            }
}

/* The menu bar takes the keyboard with its first pop-up highlighted, none
   opened, the way it does when Alt is pressed and released alone. */
void QtBackend::SelectMenuBar(DialogFrame *lpFrame)
{
    QWidget *lpTarget = lpFrame->focusWidget() ? lpFrame->focusWidget() : lpFrame;
    QKeyEvent Override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    ++nReplaying;
    for (QKeyEvent *lpEvent : {&Override, &Press, &Release})
        QCoreApplication::sendEvent(lpTarget, lpEvent);
    --nReplaying;
}

} // namespace win16
