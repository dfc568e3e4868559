/* dialog_driver.h: the conformance table's driver on Windows itself: dialogs of the test resources in this process, input made with SendInput, the real message loop. */
/*
 * Every input is followed by a marker key (F24) that goes through the same
 * queue; whichever loop takes the marker from the queue (ours, a dialog
 * box's, a message box's or a menu's) has handled all input before it. A
 * getmessage hook watches for it, so the driver knows when to look, even
 * while a modal loop of Windows' own runs: there it runs what the test
 * asked to run while a modal loop waits (WhenWaiting), or notes the menu
 * as open then and closes it (OpenMenuPath).
 */
#ifndef DIALOG_DRIVER_H
#define DIALOG_DRIVER_H

#include "win16.h"

#include "key_press.h"
#include "recorded_messages.h"

#include <functional>
#include <string>
#include <vector>

/* An item's text, as the program reads it (the ANSI code page). */
std::string ItemText(HWND hDlg, int nId);

class DialogDriver {
public:
    DialogDriver();
    ~DialogDriver();
    /* A dialog of the test resources (with a menu, when named), shown and
       focused, its messages so far forgotten; destroyed by Close. */
    HWND Open(const char *lpName, const char *lpMenu = nullptr);
    void CloseAll();

    void Press(WORD wKey, unsigned Modifiers = NO_MODIFIER);
    /* Keys given at once, the loop caught up after the last. */
    void Press(const std::vector<KeyPress> &Keys);
    void Type(const char *lpText);
    /* UTF-16 units on the clipboard as its text, pasted with Ctrl+V; false
       when the clipboard could not be had. */
    bool PasteUnits(const std::u16string &Units);
    void Click(HWND hWnd);
    void ClickScrollArrow(HWND hBar, bool bUp);
    /* A click on a title of the menu bar, the loop not run: the keys given
       next go with it to the menu's loop. */
    void ClickMenuTitle(HWND hDlg, int nTitle);
    /* The menu as it was open when the loop last caught up with the input:
       the highlighted title, then each open pop-up's highlighted item (-1:
       none); empty when closed. A menu open then was closed after. */
    std::vector<int> OpenMenuPath() const { return MenuPath; }
    /* Runs Action once a modal loop has handled the input given so far;
       input given inside it is left for that loop. */
    void WhenWaiting(std::function<void()> Action);
    /* Runs the loop until it has handled every input given so far; false
       when it does not within the step's time. */
    bool Pump();
    /* A quit message the loop took, or -1. */
    int QuitCode() const { return nQuit; }

    /* Runs an action as a modal loop's: its input is left for that loop. */
    void RunWaiting(const std::function<void()> &Action);
    /* Called by the hook: the marker reached a loop. */
    void MarkerTaken();

private:
    void SendMarker();
    void Sync();

    std::vector<HWND> Opened;
    std::vector<std::function<void()>> Pending; /* a marker's purpose each, in order */
    std::vector<int> MenuPath;
    HHOOK hHook = nullptr;
    int nWaiting = 0;
    int nQuit = -1;
    bool bCaughtUp = false;
};

#endif
