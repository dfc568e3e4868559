// drawn_backend.cpp: what the terminal and the web page do alike: windows kept with their texts and focus, fields edited, keys routed, menus and message boxes walked.
#include "drawn_backend.h"

#include "keyboard.h"
#include "layer.h"
#include "utf8.h"

#include <algorithm>

namespace win16 {

namespace {

/* A key as a field takes it as it goes down: its character typed, unless
   Control or Alt is held, else its moving or deleting key; true when the
   text changed. */
bool EditByKey(FieldEditor &Edit, const KeyInput &Key)
{
    const std::u32string Typed = DecodeUtf8(Key.Text);
    if (!Typed.empty() && !Key.bControl && !Key.bAlt)
        return Edit.Type(Typed[0]);
    return Key.VirtualKey && Edit.Key(Key.VirtualKey, Key.bShift);
}

} // namespace

bool DrawnBackend::CreateDialogWindow(HWND hDlg, const DialogParams &Params)
{
    KeptDialog D;
    D.Title = Params.Title;
    D.Client = Params.Client;
    D.Style = Params.Style;
    AddDialog(hDlg, std::move(D), Params.Owner);
    DialogAdded(hDlg, Params);
    return true;
}

bool DrawnBackend::CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params)
{
    if (!FindDialogWindow(hDlg) || !KeptControl::IsDrawnKind(Params.Kind))
        return false;
    KeptControl C;
    C.hDlg = hDlg;
    C.Kind = Params.Kind;
    C.Style = Params.Style;
    C.Bounds = Params.Bounds;
    C.TemplateBounds = Params.TemplateBounds;
    if (C.Kind == ControlKind::Edit) {
        C.Edit.Configure(FieldMeasureOf(Params), (Params.Style & ES_READONLY) != 0);
        C.Edit.SetText(DecodeUtf8(Params.Text));
    } else
        C.Text = Params.Text;
    AddControl(hCtl, std::move(C));
    ControlAdded(hCtl, Params);
    return true;
}

void DrawnBackend::DestroyWindow(HWND hWnd)
{
    if (!Forget(hWnd))
        return;
    if (Menu.Dialog() == hWnd)
        CloseMenu();
    WindowRemoved(hWnd);
    /* What had the focus is gone without a word; the next active dialog's
       control gets it and is told. */
    ApplyFocus();
}

/* A field tells its dialog of every change of its text, the program's own
   included, as a window's does. */
void DrawnBackend::FieldEdited(HWND hEdit, bool bTextChanged)
{
    FieldChanged(hEdit);
    if (bTextChanged)
        OnEditChanged(hEdit);
}

void DrawnBackend::SetText(HWND hWnd, const std::string &Utf8)
{
    if (KeptControl *lpCtl = FindControl(hWnd)) {
        if (lpCtl->Kind == ControlKind::Edit) {
            std::u32string Text = DecodeUtf8(Utf8);
            const bool bChanged = Text != lpCtl->Edit.Text();
            lpCtl->Edit.SetText(std::move(Text));
            FieldEdited(hWnd, bChanged);
            return;
        }
        lpCtl->Text = Utf8;
    } else if (KeptDialog *lpDlg = FindDialogWindow(hWnd))
        lpDlg->Title = Utf8;
    else
        return;
    TextChanged(hWnd);
}

std::string DrawnBackend::GetText(HWND hWnd)
{
    if (const KeptControl *lpCtl = FindControl(hWnd))
        return lpCtl->Kind == ControlKind::Edit ? EncodeUtf8(lpCtl->Edit.Text()) : lpCtl->Text;
    if (const KeptDialog *lpDlg = FindDialogWindow(hWnd))
        return lpDlg->Title;
    return std::string();
}

void DrawnBackend::Show(HWND hWnd, int nCmdShow)
{
    if (!ShowState(hWnd, nCmdShow))
        return;
    if (Menu.Dialog() == hWnd && nCmdShow == SW_HIDE)
        CloseMenu();
    ShownChanged(hWnd);
    ApplyFocus();
}

bool DrawnBackend::IsVisible(HWND hWnd) { return Visible(hWnd); }

void DrawnBackend::SetEnabled(HWND hWnd, bool bEnabled)
{
    if (!FindControl(hWnd) && !FindDialogWindow(hWnd))
        return;
    if (!bEnabled && Menu.Dialog() == hWnd)
        CloseMenu();
    EnabledChanged(hWnd, bEnabled);
}

void DrawnBackend::ApplyFocus()
{
    const HWND hNew = FocusTarget();
    if (hNew && !Menu.Dialog() && Boxes.empty())
        FocusShown(hNew);
    FocusMovedTo(hNew);
}

void DrawnBackend::SetFocus(HWND hWnd)
{
    if (FocusWithin(hWnd))
        ApplyFocus();
}

HWND DrawnBackend::GetFocus() { return hFocus; }

void DrawnBackend::SelectAllText(HWND hEdit)
{
    KeptControl *lpCtl = FindControl(hEdit);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit)
        return;
    lpCtl->Edit.SelectAll();
    FieldEdited(hEdit, false);
}

void DrawnBackend::SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Items)
{
    KeptDialog *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg)
        return;
    if (Menu.Dialog() == hDlg)
        CloseMenu();
    lpDlg->Menu = Items;
    MenuBarChanged(hDlg);
}

void DrawnBackend::OpenMenu(HWND hDlg, int nPopup)
{
    const KeptDialog *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || lpDlg->Menu.empty() || !lpDlg->bVisible)
        return;
    PressLost();
    Menu.Open(hDlg, lpDlg->Menu, nPopup);
    MenuChanged();
}

void DrawnBackend::CloseMenu()
{
    Menu.Close();
    MenuChanged();
}

void DrawnBackend::PressMenuTitle(HWND hDlg, int nTitle)
{
    const KeptDialog *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg || !lpDlg->bVisible || lpDlg->bMinimized || !IsWindowEnabled(hDlg) || !Boxes.empty())
        return;
    PressLost();
    Menu.PressTitle(hDlg, lpDlg->Menu, nTitle);
    MenuChanged();
}

/* A field types a key's character, or moves and edits by its key; a
   button is pressed by Space. Keys act as they go down. */
void DrawnBackend::DeliverKey(HWND hCtl, const KeyInput &Key)
{
    KeptControl *lpCtl = FindControl(hCtl);
    if (!lpCtl || !IsWindowEnabled(hCtl) || !Key.bDown)
        return;
    switch (lpCtl->Kind) {
    case ControlKind::Edit:
        FieldEdited(hCtl, EditByKey(lpCtl->Edit, Key));
        break;
    case ControlKind::Button:
        if (Key.VirtualKey == VK_SPACE)
            OnButtonClicked(hCtl);
        break;
    default:
        break;
    }
}

int DrawnBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Box)
{
    MessageBoxWalk Walk(Box);
    CloseMenu();
    PressLost();
    Boxes.push_back(&Walk);
    BoxShown(Walk, DialogOf(hOwner), Box);
    while (!Walk.Answer())
        TakeBoxInput(Walk);
    std::erase(Boxes, &Walk);
    BoxGone(Walk);
    ApplyFocus();
    return Walk.Answer();
}

char32_t DrawnBackend::LetterOf(const KeyInput &Key)
{
    const std::u32string Typed = DecodeUtf8(Key.Text);
    return ChoosingLetterOfKey(Key.VirtualKey, Typed.size() == 1 ? Typed[0] : 0);
}

bool DrawnBackend::RouteKey(const KeyInput &Key)
{
    if (Menu.Dialog()) {
        if (Key.bDown) {
            Menu.Key(Key.VirtualKey, LetterOf(Key));
            MenuChanged();
        }
        return false;
    }
    const HWND hActive = ActiveDialog();
    const KeptDialog *lpDlg = FindDialogWindow(hActive);
    if (!lpDlg || !IsWindowEnabled(hActive))
        return false;
    if (lpDlg->bMinimized) {
        if (Key.bDown && Key.VirtualKey == VK_RETURN)
            Show(hActive, SW_RESTORE);
        return false;
    }
    OnKey(hFocus ? hFocus : hActive, Key);
    return true;
}

bool DrawnBackend::TakesInput(HWND hCtl) const
{
    const KeptControl *lpCtl = FindControl(hCtl);
    const KeptDialog *lpDlg = lpCtl ? FindDialogWindow(lpCtl->hDlg) : nullptr;
    return lpDlg && TakesAction(hCtl) && IsControlShown(hCtl) && lpDlg->bVisible && !lpDlg->bMinimized && Boxes.empty();
}

void DrawnBackend::FocusControl(HWND hCtl)
{
    if (!TakesInput(hCtl))
        return;
    const HWND hDlg = FindControl(hCtl)->hDlg;
    if (hDlg != ActiveDialog())
        Raise(hDlg);
    SetFocus(hCtl);
}

/* The field, given the focus, when it takes input now; else it is shown
   again as it is (a page may already show the change it refused). */
KeptControl *DrawnBackend::FieldTakingInput(HWND hEdit)
{
    const KeptControl *lpCtl = FindControl(hEdit);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit)
        return nullptr;
    if (!TakesInput(hEdit) || Menu.Dialog()) {
        FieldChanged(hEdit);
        return nullptr;
    }
    if (hFocus != hEdit)
        FocusControl(hEdit);
    return FindControl(hEdit);
}

void DrawnBackend::PasteInto(HWND hEdit, std::u32string_view Text)
{
    if (KeptControl *lpField = FieldTakingInput(hEdit))
        FieldEdited(hEdit, lpField->Edit.Paste(Text));
}

void DrawnBackend::CutFrom(HWND hEdit)
{
    if (KeptControl *lpField = FieldTakingInput(hEdit))
        FieldEdited(hEdit, lpField->Edit.DeleteSelection());
}

void DrawnBackend::RestoreMinimised(HWND hDlg)
{
    const KeptDialog *lpDlg = FindDialogWindow(hDlg);
    if (lpDlg && lpDlg->bMinimized && IsWindowEnabled(hDlg))
        Show(hDlg, SW_RESTORE);
}

} // namespace win16
