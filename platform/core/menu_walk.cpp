// menu_walk.cpp: the menu bar walked by key, letter and pointer, for the backends that draw their own menus.
#include "menu_walk.h"

#include "backend.h"
#include "labels.h"

namespace win16 {

namespace {

/* The first item from nFrom on, stepping by nStep round the end, that can
   be chosen; -1 when none can. */
int FirstChoosable(const std::vector<MenuItemTemplate> &Items, int nFrom, int nStep)
{
    const int nCount = static_cast<int>(Items.size());
    for (int i = 0; i < nCount; ++i) {
        const int nAt = ((nFrom + nStep * i) % nCount + nCount) % nCount;
        if (IsMenuChoosable(Items[static_cast<size_t>(nAt)]))
            return nAt;
    }
    return -1;
}

bool IsIndexOf(int nAt, const std::vector<MenuItemTemplate> &Items) { return nAt >= 0 && static_cast<size_t>(nAt) < Items.size(); }

} // namespace

const std::vector<MenuItemTemplate> *MenuWalk::Level(size_t nLevel) const
{
    if (!hDlg || Highlighted.empty())
        return nullptr;
    const std::vector<MenuItemTemplate> *lpItems = &Titles;
    for (size_t i = 0; i <= nLevel; ++i) {
        if (i >= Highlighted.size() || !IsIndexOf(Highlighted[i], *lpItems))
            return nullptr;
        lpItems = &(*lpItems)[static_cast<size_t>(Highlighted[i])].Children;
    }
    return lpItems;
}

const MenuItemTemplate *MenuWalk::HighlightedItem() const
{
    const std::vector<MenuItemTemplate> *lpItems = Highlighted.size() >= 2 ? Level(Highlighted.size() - 2) : nullptr;
    const int nAt = Highlighted.empty() ? -1 : Highlighted.back();
    return lpItems && IsIndexOf(nAt, *lpItems) ? &(*lpItems)[static_cast<size_t>(nAt)] : nullptr;
}

void MenuWalk::Open(HWND hOn, const std::vector<MenuItemTemplate> &Bar, int nTitle)
{
    if (Bar.empty() || nTitle >= static_cast<int>(Bar.size()))
        return;
    hDlg = hOn;
    Titles = Bar;
    if (nTitle >= 0) {
        OpenPopup(nTitle, true);
        return;
    }
    /* F10 highlights the first title; Enter or Down opens it. */
    OnScrollHoldLost();
    Highlighted = {0};
}

void MenuWalk::PressTitle(HWND hOn, const std::vector<MenuItemTemplate> &Bar, int nTitle)
{
    if (!IsIndexOf(nTitle, Bar))
        return;
    if (hDlg == hOn && Highlighted.size() >= 2 && Highlighted[0] == nTitle) {
        Close();
        return;
    }
    hDlg = hOn;
    Titles = Bar;
    OpenPopup(nTitle, false);
}

void MenuWalk::Close()
{
    hDlg = 0;
    Titles.clear();
    Highlighted.clear();
}

void MenuWalk::OpenPopup(int nTitle, bool bSelectFirst)
{
    if (!IsIndexOf(nTitle, Titles))
        return;
    /* A menu takes the mouse from a held scroll-bar part. */
    OnScrollHoldLost();
    Highlighted = {nTitle};
    const MenuItemTemplate &Title = Titles[static_cast<size_t>(nTitle)];
    if (Title.Flags & MENU_FLAG_POPUP)
        Highlighted.push_back(bSelectFirst ? FirstChoosable(Title.Children, 0, 1) : -1);
}

void MenuWalk::MoveToTitle(int nStep)
{
    const int nTitles = static_cast<int>(Titles.size());
    const int nTitle = ((Highlighted[0] + nStep) % nTitles + nTitles) % nTitles;
    if (Highlighted.size() >= 2)
        OpenPopup(nTitle, true);
    else
        Highlighted = {nTitle};
}

void MenuWalk::MoveInPopup(int nStep)
{
    const std::vector<MenuItemTemplate> *lpItems = Level(Highlighted.size() - 2);
    if (!lpItems)
        return;
    /* From no item, Down goes to the first and Up to the last. */
    const int nFrom = Highlighted.back() >= 0 ? Highlighted.back() + nStep : nStep > 0 ? 0 : static_cast<int>(lpItems->size()) - 1;
    const int nNext = FirstChoosable(*lpItems, nFrom, nStep);
    if (nNext >= 0)
        Highlighted.back() = nNext;
}

/* Enter on a title opens it; on a pop-up item opens that; on a command
   chooses it, which closes the menu and sends the command. */
void MenuWalk::OpenOrChoose()
{
    if (Highlighted.size() == 1) {
        OpenPopup(Highlighted[0], true);
        return;
    }
    const MenuItemTemplate *lpItem = HighlightedItem();
    if (!lpItem || !IsMenuChoosable(*lpItem))
        return;
    if (lpItem->Flags & MENU_FLAG_POPUP) {
        Highlighted.push_back(FirstChoosable(lpItem->Children, 0, 1));
        return;
    }
    const HWND hChosenFor = hDlg;
    const WORD wId = lpItem->Id;
    Close();
    OnMenuCommand(hChosenFor, wId);
}

void MenuWalk::Key(WORD VirtualKey, char32_t Letter)
{
    if (!hDlg || Titles.empty() || Highlighted.empty()) {
        Close();
        return;
    }
    switch (VirtualKey) {
    case VK_ESCAPE:
        Highlighted.pop_back();
        if (Highlighted.empty())
            Close();
        return;
    case VK_F10:
    case VK_MENU:
        Close();
        return;
    case VK_LEFT:
        if (Highlighted.size() > 2)
            Highlighted.pop_back();
        else
            MoveToTitle(-1);
        return;
    case VK_RIGHT: {
        const MenuItemTemplate *lpItem = HighlightedItem();
        if (lpItem && (lpItem->Flags & MENU_FLAG_POPUP))
            OpenOrChoose();
        else
            MoveToTitle(1);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (Highlighted.size() < 2)
            OpenPopup(Highlighted[0], true);
        else
            MoveInPopup(VirtualKey == VK_DOWN ? 1 : -1);
        return;
    case VK_RETURN:
        OpenOrChoose();
        return;
    }
    ChooseByLetter(Letter);
}

/* A letter opens the title, or chooses the item, that starts with it. */
void MenuWalk::ChooseByLetter(char32_t Letter)
{
    if (!Letter)
        return;
    if (Highlighted.size() < 2) {
        for (size_t i = 0; i < Titles.size(); ++i)
            if (ChoosingLetter(Titles[i].Text) == Letter) {
                OpenPopup(static_cast<int>(i), true);
                return;
            }
        return;
    }
    const std::vector<MenuItemTemplate> *lpItems = Level(Highlighted.size() - 2);
    for (size_t i = 0; lpItems && i < lpItems->size(); ++i)
        if (IsMenuChoosable((*lpItems)[i]) && ChoosingLetter((*lpItems)[i].Text) == Letter) {
            Highlighted.back() = static_cast<int>(i);
            OpenOrChoose();
            return;
        }
}

void MenuWalk::PressItem(size_t nLevel, int nItem, bool bDown)
{
    const std::vector<MenuItemTemplate> *lpItems = Level(nLevel);
    if (!lpItems || !IsIndexOf(nItem, *lpItems) || !IsMenuChoosable((*lpItems)[static_cast<size_t>(nItem)]))
        return;
    Highlighted.resize(nLevel + 2);
    Highlighted[nLevel + 1] = nItem;
    const bool bPopup = ((*lpItems)[static_cast<size_t>(nItem)].Flags & MENU_FLAG_POPUP) != 0;
    if (bPopup ? bDown : !bDown)
        OpenOrChoose();
}

} // namespace win16
