// backend.h: the narrow boundary between the dialog layer and what shows its windows (Qt, a terminal, a web page).
//
// A backend creates and shows top-level dialog windows and their controls,
// holds their text, focus and visibility, and reports what the user does
// through the On... functions at the end of this file. It knows nothing of
// messages, templates, procedure instances, style bits or the dialog
// keyboard rules: those are the layer's, in plain C++. A run of the program
// on a backend (RunOn) is in run.h. The boundary, whole:
//
//   layer -> backend (class Backend)
//     windows   CreateDialogWindow, CreateControl, DestroyWindow, Show, Update,
//               IsVisible, ClientArea, SetEnabled, SetIcon, DialogBaseUnits
//     text      SetText, GetText, SelectAllText, Announce
//     focus     SetFocus, GetFocus
//     menus     SetMenuBar, OpenMenu
//     keys      DeliverKey (a KeyInput back to its control)
//     boxes     ShowMessageBox (a MessageBoxParams: buttons, mark, answers)
//     waiting   WaitForInput (with a timeout), WakeUp
//   backend -> layer (On... functions)
//     OnKey, OnButtonClicked, OnEditChanged, OnEditFocus, OnMenuCommand,
//     OnCloseRequested, and a scroll bar's mouse: OnScrollPressed,
//     OnScrollPointerOver, OnThumbMoved, OnScrollReleased, OnScrollHoldLost,
//     OnScrollStep
//   what the layer keeps, for a backend to read: IsControlShown, and
//     IsWindowEnabled (win16.h)
//
// Who owns what. The layer owns whether a window is enabled and whether
// the program shows a control; a backend reads them and keeps no copy. The
// backend owns the keyboard focus: where it is (GetFocus answers from the
// backend's own state, a toolkit's or its own), and a window's shown,
// hidden or minimised state, which a desktop's window manager may change;
// it tells the layer when a field gains or loses the focus (OnEditFocus).
// The layer moves the focus only through SetFocus.
//
// Threads. The program, the layer and every call across this boundary, in
// both directions, run on one thread. A backend waits for input only in
// WaitForInput, no longer than it is asked; WakeUp is the one call that
// may come while it waits, from the same thread (a message posted by a
// callback the wait ran). A backend whose own thread must never block (a
// phone's user-interface thread, a browser's) runs the program somewhere
// it can be suspended: on a thread of its own, to which it hands input and
// from which it takes what to show, or in a coroutine that WaitForInput
// suspends, as the web page's Asyncify does.
#ifndef WIN16_BACKEND_H
#define WIN16_BACKEND_H

#include "resource_reader.h"
#include "win16.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win16 {

/* Other is a control class the layer lacks: a template with one is refused
   when it loads, so a backend never sees it. */
enum class ControlKind { Dialog, Edit, Button, Static, StaticIcon, ScrollBar, Other };

struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

/* A top-level dialog window. Client gives the window's place on the screen
   and the size of its client area, in pixels; the backend adds its frame
   and any menu bar around that area. */
struct DialogParams {
    std::string Title; /* UTF-8 */
    Rect Client;
    DWORD Style = 0;
    HWND Owner = 0;
    bool bModal = false; /* run by DialogBox: its owner takes no input meanwhile */
};

struct ControlParams {
    ControlKind Kind = ControlKind::Other;
    DWORD Style = 0;
    WORD Id = 0;
    Rect Bounds; /* pixels, within the dialog's client area */
    /* The same bounds in dialog units, as the template gives them: a
       backend whose pixels are coarse (character cells) places a line of
       text by them, since rounding each edge to a cell loses where the
       control's middle is. */
    Rect TemplateBounds;
    std::string Text;           /* UTF-8 */
    std::string AccessibleName; /* what assistive technology calls it */
    const IconPicture *Icon = nullptr; /* for StaticIcon */
};

/* A key as the backend reports it, and as the layer hands it back to the
   focused control. */
struct KeyInput {
    bool bDown = true;
    bool bRepeat = false;
    WORD VirtualKey = 0;
    bool bShift = false, bControl = false, bAlt = false;
    std::string Text; /* UTF-8: what the key types, if anything */
    /* The backend's own token for the key it reported, so that it can
       replay its own record of it exactly; 0 for a key the program made.
       The layer keeps it and hands it back, never reading it. */
    std::uint32_t NativeToken = 0;
};

/* What a message box says and offers, decided by the core from its style;
   a backend draws it and answers with the button chosen. */
enum class MessageMark { None, Stop, Question, Exclamation, Information };

struct MessageBoxButton {
    std::string Label; /* UTF-8, '&' before the letter that chooses it */
    int nAnswer = 0;   /* IDOK, IDCANCEL... */
};

struct MessageBoxParams {
    std::string Text, Caption; /* UTF-8 */
    MessageMark Mark = MessageMark::None;
    std::vector<MessageBoxButton> Buttons; /* left to right */
    size_t nDefault = 0;                   /* the button with the focus at first */
    /* What Escape and the close box answer; 0 when the box cannot be closed
       so and a button must be chosen. */
    int nCloseAnswer = 0;
    bool bSystemModal = false;
};

/* The dialog font's base units in pixels: the average width of the 52
   letters and the font's height. A dialog unit is a quarter of the first
   horizontally and an eighth of the second vertically. */
struct BaseUnits {
    int X = 0, Y = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual BaseUnits DialogBaseUnits() = 0;
    virtual bool CreateDialogWindow(HWND hDlg, const DialogParams &Params) = 0;
    virtual bool CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params) = 0;
    /* Removes a control, or a dialog with its controls and menu bar. */
    virtual void DestroyWindow(HWND hWnd) = 0;

    virtual void SetText(HWND hWnd, const std::string &Utf8) = 0;
    virtual std::string GetText(HWND hWnd) = 0;

    /* A dialog takes any show state; a control is only shown or hidden. */
    virtual void Show(HWND hWnd, int nCmdShow) = 0;
    virtual void Update(HWND hDlg) = 0;
    virtual bool IsVisible(HWND hWnd) = 0;
    /* A dialog's client area on the screen, in pixels. */
    virtual Rect ClientArea(HWND hDlg) = 0;
    /* A disabled control is greyed; a disabled dialog takes no input but
       keeps its look, as an owner does under a modal dialog. */
    virtual void SetEnabled(HWND hWnd, bool bEnabled) = 0;
    virtual void SetFocus(HWND hWnd) = 0;
    /* The control (or dialog) with the keyboard focus, 0 when none of ours. */
    virtual HWND GetFocus() = 0;
    virtual void SelectAllText(HWND hEdit) = 0;

    /* Puts the menu bar above the client area, which keeps its size; an
       empty menu removes it. */
    virtual void SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Menu) = 0;
    /* Opens the menu bar from the keyboard: the pop-up with that index, or
       the first one highlighted when Popup is -1. */
    virtual void OpenMenu(HWND hDlg, int nPopup) = 0;
    /* The window's icon: hIcon names it, lpIcon is its picture (nullptr
       and 0: none). The same handle always stands for the same picture, so
       a backend may make its own form of it once per handle. */
    virtual void SetIcon(HWND hDlg, HICON hIcon, const IconPicture *lpIcon) = 0;

    /* Tells assistive technology a text that changed without the focus
       moving to it (a result line written, a level stepped by an arrow),
       once, without moving the focus. */
    virtual void Announce(HWND hDlg, const std::string &Utf8) = 0;

    /* The focused control's own handling of a key: one the backend
       reported, handed back as it came (its Native part included), or one
       the program made itself, with only its virtual key or the text it
       types. */
    virtual void DeliverKey(HWND hCtl, const KeyInput &Key) = 0;

    /* Shows a message box and returns the answer of the button chosen. */
    virtual int ShowMessageBox(HWND hOwner, const MessageBoxParams &Box) = 0;

    /* Processes pending input, waiting for some when there is none, but
       no longer than nTimeoutMs (-1: as long as it takes). */
    virtual void WaitForInput(int nTimeoutMs) = 0;
    /* Makes a WaitForInput in progress return soon. */
    virtual void WakeUp() = 0;
};

/* What the backend reports. */

/* A key for hTarget, the focused control or a dialog: queued as a key
   message, for the program's loop and the dialog keyboard rules; the layer
   keeps the last few hundred, to hand each back with DeliverKey. */
void OnKey(HWND hTarget, const KeyInput &Key);
void OnButtonClicked(HWND hButton);
void OnEditChanged(HWND hEdit);
void OnEditFocus(HWND hEdit, bool bGained);
/* The parts of a scroll bar the mouse can press. */
enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };
/* The mouse pressed a part: an arrow or the track scrolls at once and
   repeats while held; the thumb, at nThumbPosition (0-100), starts a drag. */
void OnScrollPressed(HWND hBar, ScrollPart Part, int nThumbPosition = 0);
/* The pointer left the pressed part, or came back: repeats pause meanwhile. */
void OnScrollPointerOver(HWND hBar, bool bOver);
/* The dragged thumb is at nPosition (0-100). */
void OnThumbMoved(HWND hBar, int nPosition);
/* The mouse came up: a dragged thumb drops where it is, the scroll ends. */
void OnScrollReleased(HWND hBar);
/* The hold ended without its release: a menu or another window took the
   mouse, or the program lost the focus. */
void OnScrollHoldLost();
/* One step by an arrow, from the keyboard or an assistive tool. */
void OnScrollStep(HWND hBar, bool bUp);
void OnMenuCommand(HWND hDlg, WORD wId);
/* The window manager's close (title-bar button, Alt+F4). */
void OnCloseRequested(HWND hDlg);

/* What the layer keeps of a window, for a backend to read rather than keep
   a copy of: whether the program shows a control (ShowWindow), whatever
   its dialog does. Whether a window is enabled is IsWindowEnabled. */
bool IsControlShown(HWND hCtl);

} // namespace win16

#endif
