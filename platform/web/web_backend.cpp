// web_backend.cpp: the web backend's windows: dialogs and controls, their text, visibility and focus, fields edited here and shown by the page.
#include "web_backend.h"

#include "labels.h"
#include "utf8.h"

#include <algorithm>

namespace win16 {

namespace {

PageControl::Align AlignmentOf(ControlKind Kind, DWORD Style)
{
    if (Kind == ControlKind::Button)
        return PageControl::Centre;
    if (Kind == ControlKind::Edit)
        return (Style & ES_CENTER) ? PageControl::Centre : (Style & ES_RIGHT) ? PageControl::Right : PageControl::Left;
    const DWORD Type = Style & 0x0F;
    return Type == SS_CENTER ? PageControl::Centre : Type == SS_RIGHT ? PageControl::Right : PageControl::Left;
}

/* What the page shows: statics and buttons without their '&' marks. */
std::string ShownText(ControlKind Kind, const std::string &Utf8)
{
    return Kind == ControlKind::Static || Kind == ControlKind::Button ? WithoutMnemonics(std::string_view(Utf8)) : Utf8;
}

void Flatten(const std::vector<MenuItemTemplate> &Items, int nDepth, std::vector<PageMenuItem> &Out)
{
    for (const MenuItemTemplate &Item : Items) {
        PageMenuItem Shown;
        Shown.nDepth = nDepth;
        Shown.Text = WithoutMnemonics(std::string_view(Item.Text));
        Shown.bPopup = (Item.Flags & MENU_FLAG_POPUP) != 0;
        Shown.bSeparator = IsMenuSeparator(Item);
        Shown.bDisabled = (Item.Flags & (MENU_FLAG_GRAYED | MENU_FLAG_DISABLED)) != 0;
        Shown.bChecked = (Item.Flags & MENU_FLAG_CHECKED) != 0;
        Out.push_back(Shown);
        if (Shown.bPopup)
            Flatten(Item.Children, nDepth + 1, Out);
    }
}

} // namespace

/* A field's padding inside its border, and a pixel for the cursor after
   the last character: what is left of its width is for the text. */
constexpr int FIELD_PADDING = 2;

WebBackend::WebBackend(WebPage &OnPage) : Page(OnPage) {}

BaseUnits WebBackend::DialogBaseUnits() { return Page.FontUnits(); }

bool WebBackend::CanShowInField(char32_t Ch)
{
    if (Ch < 0x20 || (Ch >= 0x7F && Ch < 0xA0))
        return false;
    switch (Ch) {
    case 0xAD:   /* soft hyphen */
    case 0x61C:  /* Arabic letter mark */
    case 0x180E: /* Mongolian vowel separator */
    case 0xFEFF: /* byte-order mark, zero-width no-break space */
        return false;
    }
    if ((Ch >= 0x200B && Ch <= 0x200F) || (Ch >= 0x2028 && Ch <= 0x202E) || (Ch >= 0x2060 && Ch <= 0x206F))
        return false;
    if ((Ch >= 0xD800 && Ch <= 0xDFFF) || (Ch & 0xFFFE) == 0xFFFE || (Ch >= 0xFDD0 && Ch <= 0xFDEF) || Ch > 0x10FFFF)
        return false;
    return !(Ch >= 0xFFF9 && Ch <= 0xFFFB);
}

bool WebBackend::CreateDialogWindow(HWND hDlg, const DialogParams &Params)
{
    DialogWindow D;
    D.Title = Params.Title;
    D.Client = Params.Client;
    const HWND hOwner = AddDialog(hDlg, std::move(D), Params.Owner).Owner;
    PageDialog Shown;
    Shown.Title = Params.Title;
    Shown.nWidth = Params.Client.Width;
    Shown.nHeight = Params.Client.Height;
    Shown.bCloseBox = (Params.Style & WS_SYSMENU) != 0;
    Shown.bModal = Params.bModal;
    Shown.Owner = hOwner;
    Page.AddDialog(hDlg, Shown);
    return true;
}

bool WebBackend::CreateControl(HWND hDlg, HWND hCtl, const ControlParams &Params)
{
    if (!FindDialogWindow(hDlg) || !KeptControl::Keeps(Params.Kind))
        return false;
    ControlWindow C;
    C.Take(hDlg, Params);
    PageControl Shown;
    Shown.Kind = Params.Kind;
    Shown.Bounds = Params.Bounds;
    Shown.Name = Params.AccessibleName;
    Shown.Alignment = AlignmentOf(Params.Kind, Params.Style);
    Shown.bBorder = (Params.Style & WS_BORDER) != 0;
    Shown.bVisible = C.bVisible;
    Shown.bEnabled = C.bEnabled;
    Shown.bDefault = Params.Kind == ControlKind::Button && (Params.Style & 0x0F) == BS_DEFPUSHBUTTON;
    Shown.Icon = Params.Icon;
    if (C.Kind == ControlKind::Edit) {
        Shown.bReadOnly = (Params.Style & ES_READONLY) != 0;
        FieldEditor::Measure Measured;
        Measured.CanShow = CanShowInField;
        Measured.Width = [this](const std::u32string &Text) { return Page.TextWidth(EncodeUtf8(Text)); };
        const int nBorder = Shown.bBorder ? 1 : 0;
        Measured.nLimit = (Params.Style & ES_AUTOHSCROLL) ? -1 : std::max(1, Params.Bounds.Width - 2 * nBorder - 2 * FIELD_PADDING - 1);
        C.Edit.Configure(std::move(Measured), Shown.bReadOnly);
        C.Edit.SetText(DecodeUtf8(Params.Text));
        Shown.Text = Params.Text;
    } else {
        C.Text = Params.Text;
        Shown.Text = ShownText(C.Kind, Params.Text);
    }
    AddControl(hCtl, std::move(C));
    Page.AddControl(hDlg, hCtl, Shown);
    return true;
}

void WebBackend::DestroyWindow(HWND hWnd)
{
    if (!Forget(hWnd))
        return;
    if (Menu.Dialog() == hWnd)
        Menu.Close();
    Page.Remove(hWnd);
    if (MenuShown.hDlg == hWnd)
        MenuShown = ShownMenu();
    /* What had the focus is gone without a word; the next active dialog's
       control gets it and is told. */
    ApplyFocus();
}

/* The page shows a field as the editor holds it. */
void WebBackend::SyncField(HWND hEdit)
{
    ControlWindow *lpCtl = FindControl(hEdit);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit)
        return;
    const std::u32string &Text = lpCtl->Edit.Text();
    Page.SetField(hEdit, EncodeUtf8(Text), Utf16Offset(Text, lpCtl->Edit.Anchor()), Utf16Offset(Text, lpCtl->Edit.Cursor()));
}

/* A field tells its dialog of every change of its text, as a window's does. */
void WebBackend::FieldChanged(HWND hEdit, bool bChanged)
{
    SyncField(hEdit);
    if (bChanged)
        OnEditChanged(hEdit);
}

std::pair<int, int> WebBackend::FieldSelection(HWND hEdit) const
{
    auto It = Controls.find(hEdit);
    if (It == Controls.end())
        return {0, 0};
    const FieldEditor &Edit = It->second.Edit;
    return {Utf16Offset(Edit.Text(), Edit.Anchor()), Utf16Offset(Edit.Text(), Edit.Cursor())};
}

void WebBackend::SetText(HWND hWnd, const std::string &Utf8)
{
    if (ControlWindow *lpCtl = FindControl(hWnd)) {
        if (lpCtl->Kind == ControlKind::Edit) {
            std::u32string Text = DecodeUtf8(Utf8);
            const bool bChanged = Text != lpCtl->Edit.Text();
            lpCtl->Edit.SetText(std::move(Text));
            FieldChanged(hWnd, bChanged);
            return;
        }
        lpCtl->Text = Utf8;
        Page.SetText(hWnd, ShownText(lpCtl->Kind, Utf8));
    } else if (DialogWindow *lpDlg = FindDialogWindow(hWnd)) {
        lpDlg->Title = Utf8;
        Page.SetText(hWnd, Utf8);
    }
}

std::string WebBackend::GetText(HWND hWnd)
{
    if (ControlWindow *lpCtl = FindControl(hWnd))
        return lpCtl->Kind == ControlKind::Edit ? EncodeUtf8(lpCtl->Edit.Text()) : lpCtl->Text;
    if (DialogWindow *lpDlg = FindDialogWindow(hWnd))
        return lpDlg->Title;
    return std::string();
}

void WebBackend::Show(HWND hWnd, int nCmdShow)
{
    if (!ShowState(hWnd, nCmdShow))
        return;
    if (ControlWindow *lpCtl = FindControl(hWnd)) {
        Page.SetShown(hWnd, lpCtl->bVisible ? Shown::Normal : Shown::Hidden);
    } else {
        const DialogWindow &D = Dialogs.at(hWnd);
        Page.SetShown(hWnd, !D.bVisible ? Shown::Hidden : D.bMinimized ? Shown::Minimised : Shown::Normal);
    }
    if (Menu.Dialog() == hWnd && nCmdShow == SW_HIDE)
        CloseMenu();
    ApplyFocus();
}

/* The page is drawn by the browser as soon as the program waits. */
void WebBackend::Update(HWND) {}

bool WebBackend::IsVisible(HWND hWnd) { return Visible(hWnd); }

/* The page places its windows itself (the first at the top of the page,
   a modal one over its owner), so a client area is told from its own
   origin. */
Rect WebBackend::ClientArea(HWND hDlg)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    return lpDlg ? Rect{0, 0, lpDlg->Client.Width, lpDlg->Client.Height} : Rect();
}

void WebBackend::SetEnabled(HWND hWnd, bool bEnabled)
{
    if (ControlWindow *lpCtl = FindControl(hWnd)) {
        lpCtl->bEnabled = bEnabled;
        Page.SetEnabled(hWnd, bEnabled);
    } else if (DialogWindow *lpDlg = FindDialogWindow(hWnd)) {
        lpDlg->bInputEnabled = bEnabled;
        if (!bEnabled && Menu.Dialog() == hWnd)
            CloseMenu();
        Page.SetEnabled(hWnd, bEnabled);
    }
}

/* The page's focus follows the program's, unless a menu or a message box
   has it. */
void WebBackend::ApplyFocus()
{
    const HWND hNew = FocusTarget();
    if (hNew && !Menu.Dialog() && Boxes.empty())
        Page.Focus(hNew);
    MoveFocus(hNew);
}

void WebBackend::SetFocus(HWND hWnd)
{
    if (FocusWithin(hWnd))
        ApplyFocus();
}

/* Whether a control may take the pointer's input: it, its dialog and the
   dialog's input are enabled, and no message box is up. */
bool WebBackend::TakesInput(HWND hCtl)
{
    ControlWindow *lpCtl = FindControl(hCtl);
    DialogWindow *lpDlg = lpCtl ? FindDialogWindow(lpCtl->hDlg) : nullptr;
    return lpCtl && lpDlg && lpCtl->bEnabled && lpCtl->bVisible && lpDlg->bVisible && !lpDlg->bMinimized && lpDlg->bInputEnabled &&
           Boxes.empty();
}

/* A click gives a field or button the focus, as in a window. */
void WebBackend::FocusControl(HWND hCtl)
{
    ControlWindow *lpCtl = FindControl(hCtl);
    if (!lpCtl || !TakesInput(hCtl))
        return;
    if (lpCtl->hDlg != ActiveDialog())
        Raise(lpCtl->hDlg);
    SetFocus(hCtl);
}

HWND WebBackend::GetFocus() { return hFocus; }

void WebBackend::SelectAllText(HWND hEdit)
{
    ControlWindow *lpCtl = FindControl(hEdit);
    if (lpCtl && lpCtl->Kind == ControlKind::Edit) {
        lpCtl->Edit.SelectAll();
        SyncField(hEdit);
    }
}

void WebBackend::SetMenuBar(HWND hDlg, const std::vector<MenuItemTemplate> &Items)
{
    DialogWindow *lpDlg = FindDialogWindow(hDlg);
    if (!lpDlg)
        return;
    if (Menu.Dialog() == hDlg)
        CloseMenu();
    lpDlg->Menu = Items;
    std::vector<PageMenuItem> Shown;
    Flatten(Items, 0, Shown);
    Page.SetMenu(hDlg, Shown);
}

/* The page's own icon is the site's, from the manifest: a window shows
   none of its own. */
void WebBackend::SetIcon(HWND, HICON, const IconPicture *) {}

void WebBackend::Announce(HWND, const std::string &Utf8) { Page.Announce(Utf8); }

/* A field types a key's character, or moves and edits by its key; a
   button is pressed by Space. Keys act as they go down. */
void WebBackend::DeliverKey(HWND hCtl, const KeyInput &Key)
{
    ControlWindow *lpCtl = FindControl(hCtl);
    if (!lpCtl || !lpCtl->bEnabled || !Key.bDown)
        return;
    switch (lpCtl->Kind) {
    case ControlKind::Edit:
        FieldChanged(hCtl, EditByKey(lpCtl->Edit, Key));
        break;
    case ControlKind::Button:
        if (Key.VirtualKey == VK_SPACE)
            OnButtonClicked(hCtl);
        break;
    default:
        break;
    }
}

/* One event at a time: what it causes goes through the program's loop
   before the next one is taken, so that keys and clicks keep their order. */
void WebBackend::WaitForInput(int nTimeoutMs)
{
    PageEvent Event;
    if (!Page.NextEvent(Event)) {
        Page.Wait(nTimeoutMs);
        if (!Page.NextEvent(Event))
            return;
    }
    HandleEvent(Event);
    ShowMenuIfChanged();
}

/* The program runs on the page's one thread, so nothing can post a
   message while a wait is in progress: what the program posts itself is
   taken before the loop waits again. */
void WebBackend::WakeUp() {}

} // namespace win16
