// web_menus.cpp: the web backend's menus and message boxes: the open menu walked with keys and chosen with the pointer, and boxes answered by key or click.
#include "web_backend.h"

#include "labels.h"
#include "utf8.h"

namespace win16 {

/* The items of the nth open pop-up. */
const std::vector<MenuItemTemplate> *WebBackend::MenuLevel(size_t nLevel) const
{
    auto It = Dialogs.find(Menu.hDlg);
    if (It == Dialogs.end() || Menu.Path.empty())
        return nullptr;
    const std::vector<MenuItemTemplate> *lpItems = &It->second.Menu;
    for (size_t i = 0; i <= nLevel; ++i) {
        if (i >= Menu.Path.size() || Menu.Path[i] < 0 || static_cast<size_t>(Menu.Path[i]) >= lpItems->size())
            return nullptr;
        lpItems = &(*lpItems)[static_cast<size_t>(Menu.Path[i])].Children;
    }
    return lpItems;
}

int WebBackend::FirstSelectable(const std::vector<MenuItemTemplate> &Items, int nFrom, int nStep) const
{
    const int nCount = static_cast<int>(Items.size());
    for (int i = 0; i < nCount; ++i) {
        const int nAt = ((nFrom + nStep * i) % nCount + nCount) % nCount;
        if (IsMenuChoosable(Items[static_cast<size_t>(nAt)]))
            return nAt;
    }
    return -1;
}

/* The page shows the menu as it now is; once it closes, the focus goes
   back where it was. */
void WebBackend::ShowMenuIfChanged()
{
    if (Menu == MenuShown)
        return;
    if (MenuShown.hDlg && MenuShown.hDlg != Menu.hDlg && FindDialogWindow(MenuShown.hDlg))
        Page.ShowMenu(MenuShown.hDlg, {});
    if (Menu.hDlg)
        Page.ShowMenu(Menu.hDlg, Menu.Path);
    MenuShown = Menu;
    if (!Menu.hDlg)
        ApplyFocus();
}

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows; one opened by the pointer has none. */
void WebBackend::OpenPopup(HWND hDlg, int nTitle, bool bSelectFirst)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || nTitle < 0 || static_cast<size_t>(nTitle) >= lpDlg->Menu.size())
        return;
    OnScrollHoldLost();
    Menu.hDlg = hDlg;
    Menu.Path = {nTitle};
    const MenuItemTemplate &Title = lpDlg->Menu[static_cast<size_t>(nTitle)];
    if (Title.Flags & MENU_FLAG_POPUP)
        Menu.Path.push_back(bSelectFirst ? FirstSelectable(Title.Children, 0, 1) : -1);
}

void WebBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || lpDlg->Menu.empty() || !lpDlg->bVisible)
        return;
    if (nPopup < 0) {
        /* F10 highlights the first title; Enter or Down opens it. */
        OnScrollHoldLost();
        Menu.hDlg = hDlg;
        Menu.Path = {0};
    } else
        OpenPopup(hDlg, nPopup);
    ShowMenuIfChanged();
}

void WebBackend::CloseMenu()
{
    Menu = MenuState();
    ShowMenuIfChanged();
}

void WebBackend::MoveInPopup(int nStep)
{
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    if (!lpItems)
        return;
    /* From no item, Down goes to the first and Up to the last. */
    const int nFrom = Menu.Path.back() >= 0 ? Menu.Path.back() + nStep : nStep > 0 ? 0 : static_cast<int>(lpItems->size()) - 1;
    const int nNext = FirstSelectable(*lpItems, nFrom, nStep);
    if (nNext >= 0)
        Menu.Path.back() = nNext;
}

/* Enter on a title opens it; on a pop-up item opens that; on a command
   chooses it, which closes the menu and sends the command. */
void WebBackend::OpenOrChoose()
{
    if (Menu.Path.size() == 1) {
        OpenPopup(Menu.hDlg, Menu.Path[0]);
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    const int nAt = Menu.Path.back();
    if (!lpItems || nAt < 0 || static_cast<size_t>(nAt) >= lpItems->size())
        return;
    const MenuItemTemplate &Item = (*lpItems)[static_cast<size_t>(nAt)];
    if (!IsMenuChoosable(Item))
        return;
    if (Item.Flags & MENU_FLAG_POPUP) {
        Menu.Path.push_back(FirstSelectable(Item.Children, 0, 1));
        return;
    }
    const HWND hDlg = Menu.hDlg;
    const WORD wId = Item.Id;
    CloseMenu();
    OnMenuCommand(hDlg, wId);
}

void WebBackend::MenuKey(WORD VirtualKey, char32_t Letter)
{
    DialogWindow *lpDlg = FindDialogWindow(Menu.hDlg);
    if (!lpDlg || lpDlg->Menu.empty()) {
        CloseMenu();
        return;
    }
    const int nTitles = static_cast<int>(lpDlg->Menu.size());
    const bool bPopupOpen = Menu.Path.size() >= 2;
    auto MoveTitle = [&](int nStep) {
        const int nTitle = ((Menu.Path[0] + nStep) % nTitles + nTitles) % nTitles;
        if (bPopupOpen)
            OpenPopup(Menu.hDlg, nTitle);
        else
            Menu.Path = {nTitle};
    };
    switch (VirtualKey) {
    case VK_ESCAPE:
        Menu.Path.pop_back();
        if (Menu.Path.empty())
            CloseMenu();
        return;
    case VK_F10:
    case VK_MENU:
        CloseMenu();
        return;
    case VK_LEFT:
        if (Menu.Path.size() > 2)
            Menu.Path.pop_back();
        else
            MoveTitle(-1);
        return;
    case VK_RIGHT: {
        const std::vector<MenuItemTemplate> *lpItems = bPopupOpen ? MenuLevel(Menu.Path.size() - 2) : nullptr;
        const int nAt = Menu.Path.back();
        if (lpItems && nAt >= 0 && static_cast<size_t>(nAt) < lpItems->size() &&
            ((*lpItems)[static_cast<size_t>(nAt)].Flags & MENU_FLAG_POPUP))
            OpenOrChoose();
        else
            MoveTitle(1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (!bPopupOpen)
            OpenPopup(Menu.hDlg, Menu.Path[0]);
        else
            MoveInPopup(VirtualKey == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        OpenOrChoose();
        return;
    }
    MenuLetter(Letter);
}

/* A letter opens the title, or chooses the item, that starts with it. */
void WebBackend::MenuLetter(char32_t Letter)
{
    DialogWindow *lpDlg = FindDialogWindow(Menu.hDlg);
    if (!Letter || !lpDlg)
        return;
    if (Menu.Path.size() < 2) {
        for (size_t i = 0; i < lpDlg->Menu.size(); ++i)
            if (ChoosingLetter(lpDlg->Menu[i].Text) == Letter) {
                OpenPopup(Menu.hDlg, static_cast<int>(i));
                return;
            }
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    for (size_t i = 0; lpItems && i < lpItems->size(); ++i)
        if (IsMenuChoosable((*lpItems)[i]) && ChoosingLetter((*lpItems)[i].Text) == Letter) {
            Menu.Path.back() = static_cast<int>(i);
            OpenOrChoose();
            return;
        }
}

/* A press on a title opens its pop-up, or closes it when it is open. */
void WebBackend::MenuTitlePressed(HWND hDlg, int nTitle)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || !lpDlg->bVisible || !lpDlg->bInputEnabled || !Boxes.empty())
        return;
    if (Menu.hDlg == hDlg && Menu.Path.size() >= 2 && Menu.Path[0] == nTitle)
        CloseMenu();
    else
        OpenPopup(hDlg, nTitle, false);
}

/* An item is chosen when the pointer comes up on it; a pop-up item opens
   as it is pressed. */
void WebBackend::MenuItemPressed(size_t nLevel, int nItem, bool bDown)
{
    const std::vector<MenuItemTemplate> *lpItems = Menu.hDlg ? MenuLevel(nLevel) : nullptr;
    if (!lpItems || nItem < 0 || static_cast<size_t>(nItem) >= lpItems->size() ||
        !IsMenuChoosable((*lpItems)[static_cast<size_t>(nItem)]))
        return;
    Menu.Path.resize(nLevel + 2);
    Menu.Path[nLevel + 1] = nItem;
    const bool bPopup = ((*lpItems)[static_cast<size_t>(nItem)].Flags & MENU_FLAG_POPUP) != 0;
    if (bPopup ? bDown : !bDown)
        OpenOrChoose();
}

/* Message boxes: shown over their owner, they take every key and click
   until a button is chosen; what they offer is the core's to decide. */
int WebBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Params)
{
    BoxState Box;
    Box.nBox = nNextBox++;
    PageBox Shown;
    Shown.Caption = Params.Caption;
    Shown.Text = Params.Text;
    Shown.Mark = Params.Mark;
    for (const MessageBoxButton &Button : Params.Buttons) {
        Shown.Buttons.push_back(WithoutMnemonics(std::string_view(Button.Label)));
        Box.Answers.push_back(Button.nAnswer);
        Box.Letters.push_back(ChoosingLetter(Button.Label));
    }
    Box.nCloseAnswer = Params.nCloseAnswer;
    Box.nFocus = static_cast<int>(Params.nDefault);
    Shown.bCloseBox = Params.nCloseAnswer != 0;
    if (ControlWindow *lpCtl = FindControl(hOwner))
        hOwner = lpCtl->hDlg;
    CloseMenu();
    Boxes.push_back(&Box);
    Page.ShowBox(Box.nBox, FindDialogWindow(hOwner) ? hOwner : 0, Shown);
    Page.FocusBoxButton(Box.nBox, Box.nFocus);
    while (!Box.nAnswer) {
        PageEvent Event;
        if (Page.NextEvent(Event))
            BoxEvent(Box, Event);
        else
            Page.Wait(-1);
    }
    std::erase(Boxes, &Box);
    Page.RemoveBox(Box.nBox);
    ApplyFocus();
    return Box.nAnswer;
}

void WebBackend::BoxEvent(BoxState &Box, const PageEvent &Event)
{
    if (Event.hWnd != Box.nBox && Event.What != PageEvent::Kind::Key)
        return;
    switch (Event.What) {
    case PageEvent::Kind::Key:
        if (Event.Flags & KEY_DOWN)
            BoxKey(Box, static_cast<WORD>(Event.nA), Event.Flags, KeyLetter(static_cast<WORD>(Event.nA), Event.Text));
        return;
    case PageEvent::Kind::BoxButton:
        if (Event.nA >= 0 && static_cast<size_t>(Event.nA) < Box.Answers.size())
            Box.nAnswer = Box.Answers[static_cast<size_t>(Event.nA)];
        return;
    case PageEvent::Kind::BoxClose:
        Box.nAnswer = Box.nCloseAnswer;
        return;
    default:
        return;
    }
}

void WebBackend::BoxKey(BoxState &Box, WORD VirtualKey, unsigned Flags, char32_t Letter)
{
    const int nCount = static_cast<int>(Box.Answers.size());
    switch (VirtualKey) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        const int nStep = VirtualKey == VK_LEFT || (VirtualKey == VK_TAB && (Flags & KEY_SHIFT)) ? -1 : 1;
        Box.nFocus = (Box.nFocus + nStep + nCount) % nCount;
        Page.FocusBoxButton(Box.nBox, Box.nFocus);
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        Box.nAnswer = Box.Answers[static_cast<size_t>(Box.nFocus)];
        return;
    case VK_ESCAPE:
        Box.nAnswer = Box.nCloseAnswer;
        return;
    }
    for (size_t i = 0; Letter && i < Box.Letters.size(); ++i)
        if (Box.Letters[i] == Letter)
            Box.nAnswer = Box.Answers[i];
}

} // namespace win16
