// tty_menus.cpp: the terminal backend's menus: the bar's titles and the open pop-ups laid out, drawn, walked with keys and chosen with clicks.
#include "tty_backend.h"

#include "labels.h"
#include "tty_shared.h"

#include <algorithm>

namespace win16 {

namespace {

std::u32string MenuText(const MenuItemTemplate &Item) { return WithoutMnemonics(DecodeUtf8(Item.Text)); }

} // namespace

std::vector<std::pair<int, int>> TtyBackend::MenuTitles(HWND hDlg) const
{
    std::vector<std::pair<int, int>> Titles;
    const DialogWindow &D = Dialogs.at(hDlg);
    int nCol = Place(hDlg).Frame.X + 1;
    for (const MenuItemTemplate &Item : D.Menu) {
        int nWidth = static_cast<int>(MenuText(Item).size()) + 2;
        Titles.push_back({nCol, nWidth});
        nCol += nWidth;
    }
    return Titles;
}

void TtyBackend::DrawMenuBar(HWND hDlg, int nRow)
{
    const DialogWindow &D = Dialogs.at(hDlg);
    std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
    for (size_t i = 0; i < D.Menu.size(); ++i) {
        bool bOpen = Menu.hDlg == hDlg && !Menu.Path.empty() && Menu.Path[0] == static_cast<int>(i);
        Screen.Write(nRow, Titles[i].first, U" " + MenuText(D.Menu[i]) + U" ", bOpen ? CellStyle::MenuSelected : CellStyle::Normal);
    }
}

bool TtyBackend::FindMenuTitle(HWND hDlg, int nPopup, int &Row, int &Col)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || nPopup < 0 || static_cast<size_t>(nPopup) >= lpDlg->Menu.size())
        return false;
    Row = Place(hDlg).nMenuRow;
    Col = MenuTitles(hDlg)[static_cast<size_t>(nPopup)].first + 1;
    return true;
}

/* The items of the nth open pop-up. */
const std::vector<MenuItemTemplate> *TtyBackend::MenuLevel(size_t nLevel) const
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

/* Each open pop-up's box: the first under its title, each further one
   beside the item that opened it. */
std::vector<Rect> TtyBackend::MenuPopups() const
{
    std::vector<Rect> Boxes;
    if (!Menu.hDlg || Menu.Path.size() < 2)
        return Boxes;
    Placement P = Place(Menu.hDlg);
    for (size_t nLevel = 0; nLevel + 1 < Menu.Path.size(); ++nLevel) {
        const std::vector<MenuItemTemplate> *lpItems = MenuLevel(nLevel);
        if (!lpItems)
            break;
        int nWidest = 0;
        for (const MenuItemTemplate &Item : *lpItems)
            nWidest = std::max(nWidest, static_cast<int>(MenuText(Item).size()) + ((Item.Flags & MENU_FLAG_POPUP) ? 2 : 0));
        Rect Box{0, 0, nWidest + 4, static_cast<int>(lpItems->size()) + 2};
        if (nLevel == 0) {
            Box.X = MenuTitles(Menu.hDlg)[static_cast<size_t>(Menu.Path[0])].first;
            Box.Y = P.nMenuRow + 1;
        } else {
            Box.X = Boxes.back().X + Boxes.back().Width - 1;
            Box.Y = Boxes.back().Y + 1 + Menu.Path[nLevel];
        }
        Box.X = std::max(0, std::min(Box.X, Term.Cols() - Box.Width));
        Box.Y = std::max(0, std::min(Box.Y, Term.Rows() - Box.Height));
        Boxes.push_back(Box);
    }
    return Boxes;
}

void TtyBackend::DrawMenu()
{
    std::vector<Rect> Boxes = MenuPopups();
    for (size_t nLevel = 0; nLevel < Boxes.size(); ++nLevel) {
        const std::vector<MenuItemTemplate> *lpItems = MenuLevel(nLevel);
        const Rect &Box = Boxes[nLevel];
        DrawFrame(Box, U"", false, false, false);
        for (size_t i = 0; lpItems && i < lpItems->size(); ++i) {
            const MenuItemTemplate &Item = (*lpItems)[i];
            int nRow = Box.Y + 1 + static_cast<int>(i);
            if (IsMenuSeparator(Item)) {
                Screen.Fill(nRow, Box.X + 1, Box.Width - 2, SINGLE.Horizontal, CellStyle::Frame);
                Screen.Put(nRow, Box.X, SINGLE.TeeLeft, CellStyle::Frame);
                Screen.Put(nRow, Box.X + Box.Width - 1, SINGLE.TeeRight, CellStyle::Frame);
                continue;
            }
            bool bHighlighted = Menu.Path[nLevel + 1] == static_cast<int>(i);
            bool bDisabled = (Item.Flags & (MENU_FLAG_GRAYED | MENU_FLAG_DISABLED)) != 0;
            CellStyle Style = bHighlighted ? CellStyle::MenuSelected : bDisabled ? CellStyle::MenuDisabled : CellStyle::Normal;
            Screen.Fill(nRow, Box.X + 1, Box.Width - 2, U' ', Style);
            Screen.Write(nRow, Box.X + 2, MenuText(Item), Style);
            if (Item.Flags & MENU_FLAG_POPUP)
                Screen.Put(nRow, Box.X + Box.Width - 3, U'\u25B6', Style);
            else if (Item.Flags & MENU_FLAG_CHECKED)
                Screen.Put(nRow, Box.X + 1, U'\u221A', Style);
        }
    }
}

void TtyBackend::PlaceCursorInMenu()
{
    std::vector<Rect> Popups = MenuPopups();
    const int nItem = Menu.Path.back();
    if (Menu.Path.size() >= 2 && !Popups.empty() && nItem >= 0) {
        const Rect &Box = Popups.back();
        Screen.Cursor = {Box.Y + 1 + nItem, Box.X + 2, true};
        return;
    }
    std::vector<std::pair<int, int>> Titles = MenuTitles(Menu.hDlg);
    if (Menu.Path[0] >= 0 && static_cast<size_t>(Menu.Path[0]) < Titles.size())
        Screen.Cursor = {Place(Menu.hDlg).nMenuRow, Titles[static_cast<size_t>(Menu.Path[0])].first + 1, true};
}

/* Menus: the bar walked with the arrow keys, chosen with Enter, left with
   Escape, as a window's menu is. */

int TtyBackend::FirstSelectable(const std::vector<MenuItemTemplate> &Items, int nFrom, int nStep) const
{
    int nCount = static_cast<int>(Items.size());
    for (int i = 0; i < nCount; ++i) {
        int nAt = ((nFrom + nStep * i) % nCount + nCount) % nCount;
        if (IsMenuChoosable(Items[static_cast<size_t>(nAt)]))
            return nAt;
    }
    return -1;
}

/* A pop-up opened from the keyboard has its first item selected, so that
   Enter chooses it, as on Windows; one opened by the mouse has none. */
void TtyBackend::OpenPopup(HWND hDlg, int nTitle, bool bSelectFirst)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || nTitle < 0 || static_cast<size_t>(nTitle) >= lpDlg->Menu.size())
        return;
    CancelHold();
    Menu.hDlg = hDlg;
    Menu.Path = {nTitle};
    const MenuItemTemplate &Title = lpDlg->Menu[static_cast<size_t>(nTitle)];
    if (Title.Flags & MENU_FLAG_POPUP)
        Menu.Path.push_back(bSelectFirst ? FirstSelectable(Title.Children, 0, 1) : -1);
}

void TtyBackend::OpenMenu(HWND hDlg, int nPopup)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || lpDlg->Menu.empty() || !lpDlg->bVisible)
        return;
    if (nPopup < 0) {
        /* F10 highlights the first title; Enter or Down opens it. */
        CancelHold();
        Menu.hDlg = hDlg;
        Menu.Path = {0};
        return;
    }
    OpenPopup(hDlg, nPopup);
}

void TtyBackend::CloseMenu() { Menu = MenuState(); }

void TtyBackend::MoveInPopup(int nStep)
{
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    if (!lpItems)
        return;
    /* From no item, Down goes to the first and Up to the last. */
    const int nFrom = Menu.Path.back() >= 0 ? Menu.Path.back() + nStep : nStep > 0 ? 0 : static_cast<int>(lpItems->size()) - 1;
    int nNext = FirstSelectable(*lpItems, nFrom, nStep);
    if (nNext >= 0)
        Menu.Path.back() = nNext;
}

/* Enter on a title opens it; on a pop-up item opens that; on a command
   chooses it, which closes the menu and sends the command. */
void TtyBackend::OpenOrChoose()
{
    if (Menu.Path.size() == 1) {
        OpenPopup(Menu.hDlg, Menu.Path[0]);
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = MenuLevel(Menu.Path.size() - 2);
    int nAt = Menu.Path.back();
    if (!lpItems || nAt < 0 || static_cast<size_t>(nAt) >= lpItems->size())
        return;
    const MenuItemTemplate &Item = (*lpItems)[static_cast<size_t>(nAt)];
    if (!IsMenuChoosable(Item))
        return;
    if (Item.Flags & MENU_FLAG_POPUP) {
        Menu.Path.push_back(FirstSelectable(Item.Children, 0, 1));
        return;
    }
    HWND hDlg = Menu.hDlg;
    WORD wId = Item.Id;
    CloseMenu();
    OnMenuCommand(hDlg, wId);
}

void TtyBackend::MenuKey(const TermEvent &Key)
{
    DialogWindow *lpDlg = FindDialogWindow(Menu.hDlg);
    if (!lpDlg) {
        CloseMenu();
        return;
    }
    int nTitles = static_cast<int>(lpDlg->Menu.size());
    bool bPopupOpen = Menu.Path.size() >= 2;
    auto MoveTitle = [&](int nStep) {
        int nTitle = ((Menu.Path[0] + nStep) % nTitles + nTitles) % nTitles;
        if (bPopupOpen)
            OpenPopup(Menu.hDlg, nTitle);
        else
            Menu.Path = {nTitle};
    };
    switch (Key.VirtualKey) {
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
        int nAt = Menu.Path.back();
        if (lpItems && nAt >= 0 && static_cast<size_t>(nAt) < lpItems->size() && ((*lpItems)[static_cast<size_t>(nAt)].Flags & MENU_FLAG_POPUP))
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
            MoveInPopup(Key.VirtualKey == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        OpenOrChoose();
        return;
    }
    MenuLetter(KeyLetter(Key));
}

/* A letter opens the title, or chooses the item, that starts with it. */
void TtyBackend::MenuLetter(char32_t Letter)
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

/* A click on a title opens or closes its pop-up; an item is chosen when
   the button comes up on it; a click anywhere else closes the menu. */
void TtyBackend::MenuMouse(int Row, int Col, bool bDown)
{
    HWND hDlg = Menu.hDlg;
    Placement P = Place(hDlg);
    if (Row == P.nMenuRow) {
        std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
        for (size_t i = 0; i < Titles.size(); ++i)
            if (Col >= Titles[i].first && Col < Titles[i].first + Titles[i].second) {
                if (!bDown)
                    return;
                if (Menu.Path.size() >= 2 && Menu.Path[0] == static_cast<int>(i))
                    CloseMenu();
                else
                    OpenPopup(hDlg, static_cast<int>(i), false);
                return;
            }
    }
    std::vector<Rect> Popups = MenuPopups();
    for (size_t nLevel = Popups.size(); nLevel-- > 0;) {
        if (!Contains(Popups[nLevel], Row, Col))
            continue;
        int nItem = Row - Popups[nLevel].Y - 1;
        const std::vector<MenuItemTemplate> *lpItems = MenuLevel(nLevel);
        if (!lpItems || nItem < 0 || static_cast<size_t>(nItem) >= lpItems->size() || !IsMenuChoosable((*lpItems)[static_cast<size_t>(nItem)]))
            return;
        Menu.Path.resize(nLevel + 2);
        Menu.Path[nLevel + 1] = nItem;
        bool bPopup = ((*lpItems)[static_cast<size_t>(nItem)].Flags & MENU_FLAG_POPUP) != 0;
        if (bPopup ? bDown : !bDown)
            OpenOrChoose();
        return;
    }
    if (bDown)
        CloseMenu();
}

} // namespace win16
