// window_stack.h: the windows a drawn backend keeps itself: dialogs and their controls with what they show, which dialog is on top, and where the focus is.
//
// The terminal and the web page keep every window's text and focus
// themselves, where Qt keeps them in its widgets. Whether a window is
// enabled, and whether the program shows a control, stay the layer's alone
// (IsWindowEnabled, IsControlShown): the stack reads them there. It keeps
// the records, the order the dialogs lie in (the topmost shown one is
// active), and the focus: the active dialog's focused control, or the
// dialog itself, with a field that gains or loses it told to the layer
// (OnEditFocus), as its window would. FocusTarget says where the focus
// belongs now and FocusMovedTo records that it went there, so that a
// backend can show the move between the two.
#ifndef WIN16_WINDOW_STACK_H
#define WIN16_WINDOW_STACK_H

#include "backend.h"
#include "field_editor.h"

#include <map>
#include <string>
#include <vector>

namespace win16 {

struct KeptControl {
    HWND hDlg = 0;
    ControlKind Kind = ControlKind::Other;
    DWORD Style = 0;
    Rect Bounds;         /* layer pixels within the client area */
    Rect TemplateBounds; /* dialog units, from the template */
    std::string Text;    /* UTF-8: all but fields */
    FieldEditor Edit;    /* fields */

    /* The kinds a drawn backend draws; it refuses the others. */
    static bool IsDrawnKind(ControlKind Kind);
};

struct KeptDialog {
    std::string Title; /* UTF-8 */
    Rect Client;
    DWORD Style = 0;
    HWND Owner = 0;
    /* The window's own state, which the window manager of a desktop would
       keep: shown or hidden, and minimised. */
    bool bVisible = false, bMinimized = false;
    std::vector<HWND> Controls;
    HWND hFocus = 0; /* the control that has the focus while the dialog is active */
    std::vector<MenuItemTemplate> Menu;
};

class WindowStack {
protected:
    KeptControl *FindControl(HWND hWnd);
    const KeptControl *FindControl(HWND hWnd) const;
    KeptDialog *FindDialogWindow(HWND hWnd);
    const KeptDialog *FindDialogWindow(HWND hWnd) const;
    /* The dialog a window is or lies in; 0 for a window not ours. */
    HWND DialogOf(HWND hWnd) const;

    /* A new dialog on top, owned by hOwner when that is one of ours. */
    KeptDialog &AddDialog(HWND hDlg, KeptDialog D, HWND hOwner);
    /* A new control, last in its dialog (which the caller has found). */
    void AddControl(HWND hCtl, KeptControl C);
    /* A control, or a dialog with its controls, forgotten; a focus that
       went with it is lost without a word. False for a window not ours. */
    bool Forget(HWND hWnd);
    void Raise(HWND hDlg);
    /* A dialog shown, hidden or minimised as ShowWindow asks; shown with
       activation it comes to the top. False for a window not ours. */
    bool ShowState(HWND hWnd, int nCmdShow);

    /* Visible: a dialog shown, or a control the program shows in a dialog
       shown. */
    bool Visible(HWND hWnd) const;
    /* The dialog that has the input: the topmost one shown. */
    HWND ActiveDialog() const;

    /* A control becomes its dialog's focused one; a dialog given the focus
       itself comes to the top with none. False for a window not ours. */
    bool FocusWithin(HWND hWnd);
    /* Where the focus belongs: the active dialog's focused control while
       it is visible, else the dialog itself; 0 with no dialog shown. */
    HWND FocusTarget() const;
    /* Records that the focus went to hNew; a field that loses or gains it
       says so. */
    void FocusMovedTo(HWND hNew);

    std::map<HWND, KeptControl> Controls;
    std::map<HWND, KeptDialog> Dialogs;
    std::vector<HWND> ZOrder; /* bottom first */
    HWND hFocus = 0;
};

} // namespace win16

#endif
