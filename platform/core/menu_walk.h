// menu_walk.h: a menu bar walked as a window's is, for backends that draw their own menus: titles and items highlighted, pop-ups opened, commands chosen by key, letter or pointer.
//
// The terminal and the web page draw the menu themselves. Each keeps one
// MenuWalk, opens it when the layer asks (Backend::OpenMenu) or a title is
// pressed, hands it every key and press while it is open, and draws what
// Path says. From the keyboard: F10 highlights the first title; Enter,
// Down or Up opens it; Left and Right go from title to title, Right opens
// a highlighted pop-up item and Left closes it again; a letter opens the
// title or chooses the item it chooses; Escape closes one level, F10 or
// Alt all. A pop-up opened from the keyboard has its first item
// highlighted, so that Enter chooses it, as on Windows; one opened by the
// pointer has none. A chosen command closes the menu and goes to its
// dialog (OnMenuCommand), and the menu opening ends a held scroll-bar
// part's hold. The walk keeps its own copy of the bar's items while it is
// open; a backend closes it when the bar changes or its dialog is hidden,
// disabled or destroyed.
#ifndef WIN16_MENU_WALK_H
#define WIN16_MENU_WALK_H

#include "resource_reader.h"
#include "win16.h"

#include <vector>

namespace win16 {

class MenuWalk {
public:
    /* The dialog whose menu is open; 0 when it is closed. */
    HWND Dialog() const { return hDlg; }
    /* The highlighted title, then the highlighted item of each open pop-up
       (-1: none); empty when the menu is closed. */
    const std::vector<int> &Path() const { return Highlighted; }
    /* The items of the nth open pop-up (0: the one under the title);
       nullptr when that pop-up is not open. */
    const std::vector<MenuItemTemplate> *Level(size_t nLevel) const;

    /* Opens hDlg's bar from the keyboard: the pop-up of title nTitle, or
       with nTitle -1 the first title highlighted and nothing open. */
    void Open(HWND hDlg, const std::vector<MenuItemTemplate> &Bar, int nTitle);
    /* The pointer pressed on a title of hDlg's bar: its pop-up opens, or
       closes when it is the one open. */
    void PressTitle(HWND hDlg, const std::vector<MenuItemTemplate> &Bar, int nTitle);
    /* The pointer pressed (bDown) or let go on an item of the nth open
       pop-up: a pop-up item opens as it is pressed, a command is chosen as
       the pointer comes up on it. */
    void PressItem(size_t nLevel, int nItem, bool bDown);
    /* A key pressed while the menu is open, with the letter it stands for
       (upper case; 0 for none). */
    void Key(WORD VirtualKey, char32_t Letter);
    void Close();

private:
    void OpenPopup(int nTitle, bool bSelectFirst);
    void MoveToTitle(int nStep);
    void MoveInPopup(int nStep);
    void OpenOrChoose();
    void ChooseByLetter(char32_t Letter);
    /* The item highlighted in the innermost open pop-up, or nullptr. */
    const MenuItemTemplate *HighlightedItem() const;

    HWND hDlg = 0;
    std::vector<MenuItemTemplate> Titles;
    std::vector<int> Highlighted;
};

} // namespace win16

#endif
