/* windows_differences.h: where Windows' dialog manager, as Wine runs it, and the layer differ: the rows of the conformance table concerned, what each does, and which one the layer keeps and why. */
/*
 * velmora_conformance.exe checks that each row named here differs under
 * Wine, and that every other row agrees; it prints ARCHITECTURE.md's table
 * of differences from these entries and what it saw.
 */
#ifndef WINDOWS_DIFFERENCES_H
#define WINDOWS_DIFFERENCES_H

#include <vector>

struct Difference {
    std::vector<const char *> Rows; /* the rows' names in velmora_conformance.exe */
    /* Wine departs from Windows' documented behaviour here, and the layer
       keeps the documented one; else the layer differs by design. */
    bool bWineDeparts;
    const char *lpWhat, *lpWindows, *lpLayer, *lpKept;
};

inline const Difference DIFFERENCES[] = {
    {{"menu: Alt+H opens Help on About", "menu: Alt+H, Enter", "menu: Alt+F, Enter",
      "menu: Left and Right move between open pop-ups", "menu: a letter opens the title",
      "menu: a letter chooses the item", "menu: Alt+E opens the pop-up its title begins with"},
     false,
     "Alt+F, Alt+H; a letter in an open menu",
     "open and choose nothing: the menu titles and items carry no `&`, so they have no mnemonic; Alt+letter is "
     "then a key the dialog does not use, and Enter after it is the dialog's Enter",
     "open the pop-up whose title begins with that letter, or choose the item that does",
     "the layer's: the terminal has no other direct way into a menu, and Linux users expect Alt+letter to open a "
     "menu bar"},
    {{"keyboard: Enter on the About box's focused OK"},
     true,
     "Enter while the About box's OK has the focus",
     "Wine leaves the box open: the key does not reach OK (Space does, and closes it)",
     "closes the box, as a focused push button takes Enter",
     "the layer's, which is Windows' documented behaviour (a push button with the focus is the default one) and "
     "what the About box must do; Wine departs here"},
    {{"dialog keys: Enter on a focused push button", "dialog keys: Enter on another focused push button",
      "dialog keys: Enter on a focused Cancel, not the default"},
     false,
     "Enter on a push button the program gave the focus with `SetFocus`",
     "the default push button stays the default, and Enter sends its command (`IDOK` when the dialog has "
     "none): Windows documents that `SetFocus` moves no default border, `WM_NEXTDLGCTL` does",
     "the push button with the focus takes Enter, however it got the focus",
     "the layer's: one rule for the dialog keyboard, the one a user sees by the border on the focused button; "
     "the program moves no focus to a button itself"},
    {{"message box: OK: Escape", "message box: Yes, No: Escape does nothing, N",
      "message box: Abort, Retry, Ignore, the second the default: Escape does nothing, Enter"},
     true,
     "Escape in a message box without Cancel",
     "Wine's box then takes no more keys, and `MB_OK` stays open",
     "`MB_OK` answers `IDOK`; any other box ignores the key and goes on taking keys",
     "the layer's, which is what Windows documents for `MessageBox` (Escape answers `IDOK` where OK is the only "
     "button, and does nothing in a box without Cancel); Wine departs here"},
    {{"menu: Right wraps round"},
     false,
     "system menu",
     "Alt+Space opens it: Restore, Move, Size, Minimize, Maximize, Close; Right from the last title of the menu "
     "bar reaches it",
     "the window manager's own menu, where it has one; the terminal offers Close as `[x]` and Alt+F4; Right "
     "from the last title wraps to the first",
     "the desktop's: a window manager owns the frame on Linux"},
    {{"keyboard: typing then Tab: EN_CHANGE, EN_KILLFOCUS, EN_SETFOCUS"},
     false,
     "an edit field's notifications",
     "`EN_UPDATE` before each `EN_CHANGE`",
     "`EN_CHANGE` alone",
     "the layer's: the program handles no `EN_UPDATE`, and the layer tells what the program uses"},
    {{"paste: a carriage return"},
     false,
     "a carriage return in a paste",
     "a single-line edit control takes it as a character; only a line feed ends the paste",
     "the paste ends at any line break",
     "the layer's: a field holds one line, and a text from another system may end its lines with a carriage "
     "return alone"},
    {{"paste: a zero-width space", "paste: control characters", "paste: a byte-order mark and a word joiner",
      "paste: a right-to-left mark and a soft hyphen", "hostile paste: 16,000 combining acute accents",
      "hostile paste: 16,000 variation selectors", "hostile paste: 16,000 combining grapheme joiners",
      "hostile paste: 16,000 tag letters", "hostile paste: a lone surrogate"},
     false,
     "characters a field cannot show, pasted",
     "the edit control takes every character up to its limit, and the program reads each it cannot have in its "
     "ANSI code page as `?`",
     "leaves out what the field cannot show (controls, invisible and combining characters, lone surrogates)",
     "the layer's: what the field shows is all it holds, and the program never reads a character the user "
     "could not see"},
    {{"hostile paste: NULs"},
     false,
     "a NUL in a paste",
     "the clipboard's text ends at its first NUL",
     "leaves the NULs out and takes the rest",
     "the layer's: the desktop and the page hand over a paste with its length, and a NUL is one more character "
     "a field cannot show"},
    {{"loop: the quit message ends a modal loop and is left for the program's"},
     false,
     "the quit message in a modal dialog's loop",
     "ends the loop and is left for the program's loop, and `DialogBox` answers 1",
     "the same, and `DialogBox` answers 0",
     "the layer's: Windows documents no answer for a box that nothing ended with `EndDialog`, and 0 is the one "
     "it documents for a box that could not be run"},
};

#endif
