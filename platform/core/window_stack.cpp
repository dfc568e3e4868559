// window_stack.cpp: a drawn backend's records of its windows, the order its dialogs lie in, and the focus among them.
#include "window_stack.h"

#include <algorithm>

namespace win16 {

bool KeptControl::IsDrawnKind(ControlKind Kind)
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

KeptControl *WindowStack::FindControl(HWND hWnd)
{
    auto It = Controls.find(hWnd);
    return It == Controls.end() ? nullptr : &It->second;
}

const KeptControl *WindowStack::FindControl(HWND hWnd) const
{
    auto It = Controls.find(hWnd);
    return It == Controls.end() ? nullptr : &It->second;
}

KeptDialog *WindowStack::FindDialogWindow(HWND hWnd)
{
    auto It = Dialogs.find(hWnd);
    return It == Dialogs.end() ? nullptr : &It->second;
}

const KeptDialog *WindowStack::FindDialogWindow(HWND hWnd) const
{
    auto It = Dialogs.find(hWnd);
    return It == Dialogs.end() ? nullptr : &It->second;
}

HWND WindowStack::DialogOf(HWND hWnd) const
{
    if (const KeptControl *lpCtl = FindControl(hWnd))
        return lpCtl->hDlg;
    return FindDialogWindow(hWnd) ? hWnd : 0;
}

KeptDialog &WindowStack::AddDialog(HWND hDlg, KeptDialog D, HWND hOwner)
{
    D.Owner = FindDialogWindow(hOwner) ? hOwner : 0;
    KeptDialog &Added = Dialogs[hDlg] = std::move(D);
    ZOrder.push_back(hDlg);
    return Added;
}

void WindowStack::AddControl(HWND hCtl, KeptControl C)
{
    const HWND hDlg = C.hDlg;
    Controls[hCtl] = std::move(C);
    Dialogs.at(hDlg).Controls.push_back(hCtl);
}

bool WindowStack::Forget(HWND hWnd)
{
    if (KeptControl *lpCtl = FindControl(hWnd)) {
        if (KeptDialog *lpDlg = FindDialogWindow(lpCtl->hDlg)) {
            std::erase(lpDlg->Controls, hWnd);
            if (lpDlg->hFocus == hWnd)
                lpDlg->hFocus = 0;
        }
        Controls.erase(hWnd);
    } else if (KeptDialog *lpDlg = FindDialogWindow(hWnd)) {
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

void WindowStack::Raise(HWND hDlg)
{
    std::erase(ZOrder, hDlg);
    ZOrder.push_back(hDlg);
}

bool WindowStack::ShowState(HWND hWnd, int nCmdShow)
{
    if (FindControl(hWnd))
        return true;
    KeptDialog *lpDlg = FindDialogWindow(hWnd);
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

bool WindowStack::Visible(HWND hWnd) const
{
    if (const KeptControl *lpCtl = FindControl(hWnd)) {
        const KeptDialog *lpDlg = FindDialogWindow(lpCtl->hDlg);
        return IsControlShown(hWnd) && lpDlg && lpDlg->bVisible;
    }
    const KeptDialog *lpDlg = FindDialogWindow(hWnd);
    return lpDlg && lpDlg->bVisible;
}

HWND WindowStack::ActiveDialog() const
{
    for (auto It = ZOrder.rbegin(); It != ZOrder.rend(); ++It) {
        const KeptDialog *lpDlg = FindDialogWindow(*It);
        if (lpDlg && lpDlg->bVisible)
            return *It;
    }
    return 0;
}

bool WindowStack::FocusWithin(HWND hWnd)
{
    if (KeptControl *lpCtl = FindControl(hWnd)) {
        Dialogs.at(lpCtl->hDlg).hFocus = hWnd;
    } else if (KeptDialog *lpDlg = FindDialogWindow(hWnd)) {
        lpDlg->hFocus = 0;
        Raise(hWnd);
    } else
        return false;
    return true;
}

HWND WindowStack::FocusTarget() const
{
    const HWND hActive = ActiveDialog();
    if (!hActive)
        return 0;
    const HWND hWithin = Dialogs.at(hActive).hFocus;
    return FindControl(hWithin) && IsControlShown(hWithin) ? hWithin : hActive;
}

void WindowStack::FocusMovedTo(HWND hNew)
{
    if (hNew == hFocus)
        return;
    const HWND hOld = hFocus;
    hFocus = hNew;
    const KeptControl *lpOld = FindControl(hOld);
    if (lpOld && lpOld->Kind == ControlKind::Edit)
        OnEditFocus(hOld, false);
    /* The dialog procedure told of the loss may have moved the focus on. */
    const KeptControl *lpNew = FindControl(hFocus);
    if (hFocus == hNew && lpNew && lpNew->Kind == ControlKind::Edit)
        OnEditFocus(hNew, true);
}

} // namespace win16
