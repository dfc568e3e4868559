/* conformance_cases.h: the rows of the conformance table that are plain data, one table for every driver: the layer's three backends and Windows itself. */
/*
 * The conformance suite plays each row through a backend's driver; the
 * Windows conformance runner (tests/windows) plays the same rows through
 * Windows' own dialog manager under Wine. Each row has a name, by which
 * the Windows run reports it and names the rows where Windows differs.
 * Include win16.h, or <windows.h> on Windows, and velmora_ids.h first.
 */
#ifndef CONFORMANCE_CASES_H
#define CONFORMANCE_CASES_H

#include "key_press.h"

#include <string>
#include <vector>

/* The edit field of the "keys" test dialog, which scrolls sideways. */
constexpr int IDC_TEXT_ID = 201;
/* Its scroll bar, which has a track and a thumb. */
constexpr int IDC_BAR_ID = 202;

/* The main dialog's tab stops in template order, from the first. */
inline const int VELMORA_TAB_STOPS[] = {IDC_FWDPWR, IDC_REVPWR, IDC_CALCULATE, IDC_CLOSE};

/* Typed into the main dialog's forward field, then keys, then more typing. */
struct EditingKeyCase {
    const char *lpName;
    const char *lpTyped;
    std::vector<KeyPress> Keys;
    const char *lpThenTyped;
    const char *lpText;
};

inline const EditingKeyCase EDITING_KEY_CASES[] = {
    {"Backspace", "100", {{VK_BACK}}, "", "10"},
    {"Home, Delete", "100", {{VK_HOME}, {VK_DELETE}}, "", "00"},
    {"Left, then typed", "12", {{VK_LEFT}}, "3", "132"},
    {"Home, Right, Backspace", "123", {{VK_HOME}, {VK_RIGHT}, {VK_BACK}}, "", "23"},
    {"Home, End, Backspace", "45", {{VK_HOME}, {VK_END}, {VK_BACK}}, "", "4"},
    {"Backspace at the start", "9", {{VK_HOME}, {VK_BACK}}, "", "9"},
    {"Delete at the end", "9", {{VK_DELETE}}, "", "9"},
    {"Shift+Home selects, typing replaces", "12", {{VK_HOME, SHIFT}}, "7", "7"},
};

/* Enter or Escape with the focus on a control: the one WM_COMMAND the
   dialog procedure gets, and the control it names (0: none). */
struct DialogKeyCase {
    const char *lpName;
    const char *lpDialog;
    int nFocus;
    WORD wKey;
    int nCommand;
    int nSourceId;
};

inline const DialogKeyCase DIALOG_KEY_CASES[] = {
    {"Enter in a field, no default button", "velmora", IDC_FWDPWR, VK_RETURN, IDOK, 0},
    {"Escape in a field, no Cancel button", "velmora", IDC_FWDPWR, VK_ESCAPE, IDCANCEL, 0},
    {"Enter on a focused push button", "velmora", IDC_CALCULATE, VK_RETURN, IDC_CALCULATE, IDC_CALCULATE},
    {"Enter on another focused push button", "velmora", IDC_CLOSE, VK_RETURN, IDC_CLOSE, IDC_CLOSE},
    {"Escape on a push button, no Cancel button", "velmora", IDC_CALCULATE, VK_ESCAPE, IDCANCEL, 0},
    {"Enter in a field, with a default button", "keys", IDC_TEXT_ID, VK_RETURN, IDOK, IDOK},
    {"Escape in a field, with a Cancel button", "keys", IDC_TEXT_ID, VK_ESCAPE, IDCANCEL, IDCANCEL},
    {"Enter on a focused Cancel, not the default", "keys", IDCANCEL, VK_RETURN, IDCANCEL, IDCANCEL},
};

/* Enter answers the default, Escape the box's close answer (nothing when
   a button must be chosen), Tab and the arrows move between the buttons,
   Space presses the focused one, and a button's letter chooses it. */
struct MessageBoxCase {
    const char *lpName;
    UINT fuStyle;
    std::vector<KeyPress> Keys;
    int nAnswer;
};

inline const MessageBoxCase MESSAGE_BOX_CASES[] = {
    {"OK: Escape", MB_OK, {{VK_ESCAPE}}, IDOK},
    {"OK with a stop sign: Enter", MB_OK | MB_ICONHAND, {{VK_RETURN}}, IDOK},
    {"OK, Cancel: Escape", MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
    {"OK, Cancel: Tab, Enter", MB_OKCANCEL, {{VK_TAB}, {VK_RETURN}}, IDCANCEL},
    {"OK, Cancel, the second the default: Enter", MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN}}, IDCANCEL},
    {"Yes, No: Escape does nothing, N", MB_YESNO, {{VK_ESCAPE}, {'N'}}, IDNO},
    {"Yes, No with a question mark: Enter", MB_YESNO | MB_ICONQUESTION, {{VK_RETURN}}, IDYES},
    {"Yes, No, Cancel: Right, Space", MB_YESNOCANCEL, {{VK_RIGHT}, {VK_SPACE}}, IDNO},
    {"Yes, No, Cancel, the third the default: Enter", MB_YESNOCANCEL | MB_DEFBUTTON3, {{VK_RETURN}}, IDCANCEL},
    {"Retry, Cancel: Enter", MB_RETRYCANCEL, {{VK_RETURN}}, IDRETRY},
    {"Abort, Retry, Ignore: Left wraps, Enter", MB_ABORTRETRYIGNORE, {{VK_LEFT}, {VK_RETURN}}, IDIGNORE},
    {"Abort, Retry, Ignore, the second the default: Escape does nothing, Enter",
     MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {{VK_ESCAPE}, {VK_RETURN}}, IDRETRY},
};

/* A walk through a dialog's menu bar: a title clicked first (-1: none),
   then keys; the menu as open afterwards (the highlighted title, then the
   highlighted item of each open pop-up, -1 for none; empty when closed)
   and the command chosen (0: none). A pop-up opened from the keyboard has
   its first item selected, so that Enter chooses it, as on Windows. */
struct MenuWalk {
    const char *lpName;
    const char *lpDialog, *lpMenu;
    int nClickedTitle;
    std::vector<KeyPress> Keys;
    std::vector<int> Path;
    int nCommand;
};

inline const MenuWalk MENU_WALKS[] = {
    {"Alt+H opens Help on About", "velmora", "VSWR", -1, {{'H', ALT}}, {1, 0}, 0},
    {"Alt+H, Enter", "velmora", "VSWR", -1, {{'H', ALT}, {VK_RETURN}}, {}, IDM_ABOUT},
    {"Alt+F, Enter", "velmora", "VSWR", -1, {{'F', ALT}, {VK_RETURN}}, {}, IDM_EXIT},
    {"F10 highlights the first title", "velmora", "VSWR", -1, {{VK_F10}}, {0}, 0},
    {"Right moves along the bar", "velmora", "VSWR", -1, {{VK_F10}, {VK_RIGHT}}, {1}, 0},
    {"Right wraps round", "velmora", "VSWR", -1, {{VK_F10}, {VK_RIGHT}, {VK_RIGHT}}, {0}, 0},
    {"Down opens the title on its first item", "velmora", "VSWR", -1, {{VK_F10}, {VK_DOWN}}, {0, 0}, 0},
    {"F10, Down, Enter", "velmora", "VSWR", -1, {{VK_F10}, {VK_DOWN}, {VK_RETURN}}, {}, IDM_EXIT},
    {"F10, Right, Enter, Enter", "velmora", "VSWR", -1, {{VK_F10}, {VK_RIGHT}, {VK_RETURN}, {VK_RETURN}}, {}, IDM_ABOUT},
    {"Left and Right move between open pop-ups", "velmora", "VSWR", -1, {{'F', ALT}, {VK_LEFT}}, {1, 0}, 0},
    {"Enter opens the title", "velmora", "VSWR", -1, {{VK_F10}, {VK_RETURN}}, {0, 0}, 0},
    {"Escape closes the pop-up", "velmora", "VSWR", -1, {{VK_F10}, {VK_DOWN}, {VK_ESCAPE}}, {0}, 0},
    {"and again leaves the bar", "velmora", "VSWR", -1, {{VK_F10}, {VK_DOWN}, {VK_ESCAPE}, {VK_ESCAPE}}, {}, 0},
    {"F10 leaves it", "velmora", "VSWR", -1, {{VK_F10}, {VK_F10}}, {}, 0},
    {"a letter opens the title", "velmora", "VSWR", -1, {{VK_F10}, {'H'}}, {1, 0}, 0},
    {"a letter chooses the item", "velmora", "VSWR", -1, {{VK_F10}, {VK_DOWN}, {'E'}}, {}, IDM_EXIT},
    {"a pop-up opened by the mouse has no item selected", "velmora", "VSWR", 1, {}, {1, -1}, 0},
    {"from no item, Up goes to the last", "withmenu", "nested", 0, {{VK_UP}}, {0, 2}, 0},
    {"from no item, Down goes to the first", "withmenu", "nested", 0, {{VK_DOWN}}, {0, 0}, 0},
    {"Down skips the separator", "withmenu", "nested", -1, {{VK_F10}, {VK_DOWN}, {VK_DOWN}}, {0, 2}, 0},
    {"Right opens a nested pop-up", "withmenu", "nested", -1, {{VK_F10}, {VK_DOWN}, {VK_DOWN}, {VK_RIGHT}}, {0, 2, 0}, 0},
    {"Left closes it again", "withmenu", "nested", -1,
     {{VK_F10}, {VK_DOWN}, {VK_DOWN}, {VK_RIGHT}, {VK_LEFT}}, {0, 2}, 0},
    {"Enter in a nested pop-up sends its command", "withmenu", "nested", -1,
     {{VK_F10}, {VK_DOWN}, {VK_DOWN}, {VK_RIGHT}, {VK_RETURN}}, {}, 302},
    {"Alt+E opens the pop-up its title begins with", "withmenu", "nested", -1, {{'E', ALT}}, {0, 0}, 0},
};

/* A paste into the main dialog's emptied forward field: its first line,
   without what the field cannot show, and only as much as fits. A row
   whose cFills is set expects the field full of that character: as many
   as typing fits. */
struct PasteCase {
    const char *lpName;
    std::u16string Pasted;
    std::string Expected;
    char cFills = 0;
};

inline std::u16string Repeated(std::u16string_view Unit, size_t nTimes)
{
    std::u16string Text;
    Text.reserve(Unit.size() * nTimes);
    for (size_t i = 0; i < nTimes; ++i)
        Text += Unit;
    return Text;
}

inline const PasteCase PASTE_CASES[] = {
    {"many newlines", Repeated(u"\n", 100000), ""},
    {"two lines", u"12\n34", "12"},
    {"a carriage return", u"5\r6", "5"},
    {"a zero-width space", u"\u200B100", "100"},
    {"control characters", u"\x01\x02\x03" "9", "9"},
    {"a byte-order mark and a word joiner", u"\uFEFF1\u206000", "100"},
    {"a right-to-left mark and a soft hyphen", u"\u200F4\u00AD2", "42"},
    {"a megabyte", Repeated(u"7", 1 << 20), "", '7'},
};

/* Pastes a hostile clipboard holds: each is decided at once, in time
   linear in its length, however few of its characters fit. */
inline const PasteCase HOSTILE_PASTE_CASES[] = {
    {"16,000 combining acute accents", u"2" + Repeated(u"\u0301", 16000), "2"},
    {"16,000 variation selectors", u"2" + Repeated(u"\uFE0F", 16000), "2"},
    {"16,000 combining grapheme joiners", u"2" + Repeated(u"\u034F", 16000), "2"},
    {"16,000 tag letters", u"2" + Repeated(u"\U000E0041", 16000), "2"},
    {"a megabyte of digits", Repeated(u"8", 1 << 20), "", '8'},
    {"NULs", std::u16string(u"1\0\0" "2", 4), "12"},
    {"a lone surrogate", u"1\xD800 2", "1 2"},
};

/* What a paste case expects of a field that typing fills with nFits characters. */
inline std::string ExpectedAfterPaste(const PasteCase &Case, size_t nFits)
{
    return Case.cFills ? std::string(nFits, Case.cFills) : Case.Expected;
}

#endif
