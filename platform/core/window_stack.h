// window_stack.h: the windows a backend keeps itself, for backends that draw their own: dialogs and their controls, which dialog is on top, and where the focus is.
//
// The terminal and the web page keep every window's state themselves, where
// Qt keeps it in its widgets. Each derives its records from KeptControl and
// KeptDialog, adding what it draws from (texts, cells, an editor), and
// derives from WindowStack over them. The stack keeps the records, the
// order the dialogs lie in (the topmost shown one is active), and the
// focus: the active dialog's focused control, or the dialog itself, with a
// field that gains or loses it told to the layer (OnEditFocus), as its
// window would. FocusTarget says where the focus belongs now and MoveFocus
// moves it there, so that a backend can show the move between the two.
// EditByKey hands a kept field a key, as its window's edit control takes it.
#ifndef WIN16_WINDOW_STACK_H
#define WIN16_WINDOW_STACK_H

#include "backend.h"
#include "utf8.h"

#include <algorithm>
#include <map>
#include <vector>

namespace win16 {

struct KeptControl {
    HWND hDlg = 0;
    ControlKind Kind = ControlKind::Other;
    DWORD Style = 0;
    bool bVisible = true, bEnabled = true;

    /* The kinds such a backend draws; it refuses the others. */
    static bool Keeps(ControlKind Kind)
    {
        switch (Kind) {
        case ControlKind::Edit:
        case ControlKind::Button:
        case ControlKind::Static:
        case ControlKind::StaticIcon:
        case ControlKind::ScrollBar:
            return true;
        default:
            return false;
        }
    }
    /* What the template says of it: its dialog, kind, style, and whether it
       starts visible and enabled. */
    void Take(HWND hOfDialog, const ControlParams &Params)
    {
        hDlg = hOfDialog;
        Kind = Params.Kind;
        Style = Params.Style;
        bVisible = (Params.Style & WS_VISIBLE) != 0;
        bEnabled = !(Params.Style & WS_DISABLED);
    }
};

struct KeptDialog {
    Rect Client;
    HWND Owner = 0;
    bool bVisible = false, bMinimized = false, bInputEnabled = true;
    std::vector<HWND> Controls;
    HWND hFocus = 0; /* the control that has the focus while the dialog is active */
    std::vector<MenuItemTemplate> Menu;
};

/* A key as a kept field takes it as it goes down: its character typed,
   unless Control or Alt is held, else its moving or deleting key; true
   when the text changed. */
template <class Editor>
bool EditByKey(Editor &Edit, const KeyInput &Key)
{
    const std::u32string Typed = DecodeUtf8(Key.Text);
    if (!Typed.empty() && !Key.bControl && !Key.bAlt)
        return Edit.Type(Typed[0]);
    return Key.VirtualKey && Edit.Key(Key.VirtualKey, Key.bShift);
}

template <class Control, class Dialog>
class WindowStack {
protected:
    Control *FindControl(HWND hWnd)
    {
        auto It = Controls.find(hWnd);
        return It == Controls.end() ? nullptr : &It->second;
    }
    Dialog *FindDialogWindow(HWND hWnd)
    {
        auto It = Dialogs.find(hWnd);
        return It == Dialogs.end() ? nullptr : &It->second;
    }

    /* A new dialog on top, owned by hOwner when that is one of ours. */
    Dialog &AddDialog(HWND hDlg, Dialog D, HWND hOwner)
    {
        D.Owner = FindDialogWindow(hOwner) ? hOwner : 0;
        Dialog &Added = Dialogs[hDlg] = std::move(D);
        ZOrder.push_back(hDlg);
        return Added;
    }
    /* A new control, last in its dialog (which the caller has found). */
    void AddControl(HWND hCtl, Control C)
    {
        const HWND hDlg = C.hDlg;
        Controls[hCtl] = std::move(C);
        Dialogs.at(hDlg).Controls.push_back(hCtl);
    }

    /* A control, or a dialog with its controls, forgotten; a focus that
       went with it is lost without a word. False for a window not ours. */
    bool Forget(HWND hWnd)
    {
        if (Control *lpCtl = FindControl(hWnd)) {
            if (Dialog *lpDlg = FindDialogWindow(lpCtl->hDlg)) {
                std::erase(lpDlg->Controls, hWnd);
                if (lpDlg->hFocus == hWnd)
                    lpDlg->hFocus = 0;
            }
            Controls.erase(hWnd);
        } else if (Dialog *lpDlg = FindDialogWindow(hWnd)) {
            for (HWND hCtl : lpDlg->Controls)
                Controls.erase(hCtl);
            Dialogs.erase(hWnd);
            std::erase(ZOrder, hWnd);
        } else
            return false;
        if (!FindControl(hFocus) && !FindDialogWindow(hFocus))
            hFocus = 0;
        return true;
    }

    void Raise(HWND hDlg)
    {
        std::erase(ZOrder, hDlg);
        ZOrder.push_back(hDlg);
    }

    /* A window shown, hidden or minimised as ShowWindow asks; a dialog
       shown with activation comes to the top. False for a window not ours. */
    bool ShowState(HWND hWnd, int nCmdShow)
    {
        if (Control *lpCtl = FindControl(hWnd)) {
            lpCtl->bVisible = nCmdShow != SW_HIDE;
            return true;
        }
        Dialog *lpDlg = FindDialogWindow(hWnd);
        if (!lpDlg)
            return false;
        switch (nCmdShow) {
        case SW_HIDE:
            lpDlg->bVisible = false;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            lpDlg->bVisible = lpDlg->bMinimized = true;
            break;
        default:
            lpDlg->bVisible = true;
            lpDlg->bMinimized = false;
            break;
        }
        const bool bActivate = nCmdShow != SW_HIDE && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
        if (bActivate)
            Raise(hWnd);
        return true;
    }

    /* Visible: a dialog shown, or a control shown in a dialog shown. */
    bool Visible(HWND hWnd)
    {
        if (Control *lpCtl = FindControl(hWnd)) {
            Dialog *lpDlg = FindDialogWindow(lpCtl->hDlg);
            return lpCtl->bVisible && lpDlg && lpDlg->bVisible;
        }
        Dialog *lpDlg = FindDialogWindow(hWnd);
        return lpDlg && lpDlg->bVisible;
    }

    /* The dialog that has the input: the topmost one shown. */
    HWND ActiveDialog() const
    {
        for (auto It = ZOrder.rbegin(); It != ZOrder.rend(); ++It) {
            auto Found = Dialogs.find(*It);
            if (Found != Dialogs.end() && Found->second.bVisible)
                return *It;
        }
        return 0;
    }

    /* A control becomes its dialog's focused one; a dialog given the focus
       itself comes to the top with none. False for a window not ours. */
    bool FocusWithin(HWND hWnd)
    {
        if (Control *lpCtl = FindControl(hWnd)) {
            Dialogs[lpCtl->hDlg].hFocus = hWnd;
        } else if (Dialog *lpDlg = FindDialogWindow(hWnd)) {
            lpDlg->hFocus = 0;
            Raise(hWnd);
        } else
            return false;
        return true;
    }
    /* Where the focus belongs: the active dialog's focused control while
       it is visible, else the dialog itself; 0 with no dialog shown. */
    HWND FocusTarget()
    {
        HWND hActive = ActiveDialog();
        if (!hActive)
            return 0;
        HWND hWithin = Dialogs[hActive].hFocus;
        Control *lpCtl = FindControl(hWithin);
        return lpCtl && lpCtl->bVisible ? hWithin : hActive;
    }
    /* The focus moved to hNew; a field that loses or gains it says so. */
    void MoveFocus(HWND hNew)
    {
        if (hNew == hFocus)
            return;
        HWND hOld = hFocus;
        hFocus = hNew;
        Control *lpOld = FindControl(hOld);
        if (lpOld && lpOld->Kind == ControlKind::Edit)
            OnEditFocus(hOld, false);
        Control *lpNew = FindControl(hFocus);
        if (hFocus == hNew && lpNew && lpNew->Kind == ControlKind::Edit)
            OnEditFocus(hNew, true);
    }

    std::map<HWND, Control> Controls;
    std::map<HWND, Dialog> Dialogs;
    std::vector<HWND> ZOrder; /* bottom first */
    HWND hFocus = 0;
};

} // namespace win16

#endif
