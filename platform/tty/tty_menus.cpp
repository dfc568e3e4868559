// tty_menus.cpp: the terminal backend's menus: the bar's titles and the open pop-ups laid out and drawn, and clicks on them handed to the core's menu walk.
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
    const KeptDialog &D = Dialogs.at(hDlg);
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
    const KeptDialog &D = Dialogs.at(hDlg);
    std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
    for (size_t i = 0; i < D.Menu.size(); ++i) {
        bool bOpen = Menu.Dialog() == hDlg && !Menu.Path().empty() && Menu.Path()[0] == static_cast<int>(i);
        Screen.Write(nRow, Titles[i].first, U" " + MenuText(D.Menu[i]) + U" ", bOpen ? CellStyle::MenuSelected : CellStyle::Normal);
    }
}

bool TtyBackend::FindMenuTitle(HWND hDlg, int nPopup, int &Row, int &Col)
{
    const KeptDialog *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || nPopup < 0 || static_cast<size_t>(nPopup) >= lpDlg->Menu.size())
        return false;
    Row = Place(hDlg).nMenuRow;
    Col = MenuTitles(hDlg)[static_cast<size_t>(nPopup)].first + 1;
    return true;
}

/* Each open pop-up's box: the first under its title, each further one
   beside the item that opened it. */
std::vector<Rect> TtyBackend::MenuPopups() const
{
    std::vector<Rect> Boxes;
    if (!Menu.Dialog() || Menu.Path().size() < 2)
        return Boxes;
    Placement P = Place(Menu.Dialog());
    for (size_t nLevel = 0; nLevel + 1 < Menu.Path().size(); ++nLevel) {
        const std::vector<MenuItemTemplate> *lpItems = Menu.Level(nLevel);
        if (!lpItems)
            break;
        int nWidest = 0;
        for (const MenuItemTemplate &Item : *lpItems)
            nWidest = std::max(nWidest, static_cast<int>(MenuText(Item).size()) + ((Item.Flags & MENU_FLAG_POPUP) ? 2 : 0));
        Rect Box{0, 0, nWidest + 4, static_cast<int>(lpItems->size()) + 2};
        if (nLevel == 0) {
            Box.X = MenuTitles(Menu.Dialog())[static_cast<size_t>(Menu.Path()[0])].first;
            Box.Y = P.nMenuRow + 1;
        } else {
            Box.X = Boxes.back().X + Boxes.back().Width - 1;
            Box.Y = Boxes.back().Y + 1 + Menu.Path()[nLevel];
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
        const std::vector<MenuItemTemplate> *lpItems = Menu.Level(nLevel);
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
            bool bHighlighted = Menu.Path()[nLevel + 1] == static_cast<int>(i);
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
    const int nItem = Menu.Path().back();
    if (Menu.Path().size() >= 2 && !Popups.empty() && nItem >= 0) {
        const Rect &Box = Popups.back();
        Screen.Cursor = {Box.Y + 1 + nItem, Box.X + 2, true};
        return;
    }
    std::vector<std::pair<int, int>> Titles = MenuTitles(Menu.Dialog());
    if (Menu.Path()[0] >= 0 && static_cast<size_t>(Menu.Path()[0]) < Titles.size())
        Screen.Cursor = {Place(Menu.Dialog()).nMenuRow, Titles[static_cast<size_t>(Menu.Path()[0])].first + 1, true};
}

int TtyBackend::MenuTitleAt(HWND hDlg, int Col) const
{
    std::vector<std::pair<int, int>> Titles = MenuTitles(hDlg);
    for (size_t i = 0; i < Titles.size(); ++i)
        if (Col >= Titles[i].first && Col < Titles[i].first + Titles[i].second)
            return static_cast<int>(i);
    return -1;
}

/* A click on a title opens or closes its pop-up; an item is chosen when
   the button comes up on it; a click anywhere else closes the menu. */
void TtyBackend::MenuMouse(int Row, int Col, bool bDown)
{
    HWND hDlg = Menu.Dialog();
    if (Row == Place(hDlg).nMenuRow) {
        if (const int nTitle = MenuTitleAt(hDlg, Col); nTitle >= 0) {
            if (bDown)
                Menu.PressTitle(hDlg, Dialogs.at(hDlg).Menu, nTitle);
            return;
        }
    }
    std::vector<Rect> Popups = MenuPopups();
    for (size_t nLevel = Popups.size(); nLevel-- > 0;)
        if (Contains(Popups[nLevel], Row, Col)) {
            Menu.PressItem(nLevel, Row - Popups[nLevel].Y - 1, bDown);
            return;
        }
    if (bDown)
        Menu.Close();
}

} // namespace win16
