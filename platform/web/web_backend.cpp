// web_backend.cpp: the web backend's windows: each change told to the page, fields measured in the page's font, and one event taken from the page each wait.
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

FieldMeasure WebBackend::FieldMeasureOf(const ControlParams &Params)
{
    FieldMeasure Measured;
    Measured.Width = [this](std::u32string_view Text) { return Page.TextWidth(EncodeUtf8(Text)); };
    const int nBorder = (Params.Style & WS_BORDER) ? 1 : 0;
    Measured.nLimit = (Params.Style & ES_AUTOHSCROLL) ? -1 : std::max(1, Params.Bounds.Width - 2 * nBorder - 2 * FIELD_PADDING - 1);
    return Measured;
}

void WebBackend::DialogAdded(HWND hDlg, const DialogParams &Params)
{
    PageDialog Shown;
    Shown.Title = Params.Title;
    Shown.nWidth = Params.Client.Width;
    Shown.nHeight = Params.Client.Height;
    Shown.bCloseBox = (Params.Style & WS_SYSMENU) != 0;
    Shown.bModal = Params.bModal;
    Shown.Owner = Dialogs.at(hDlg).Owner;
    Page.AddDialog(hDlg, Shown);
}

void WebBackend::ControlAdded(HWND hCtl, const ControlParams &Params)
{
    PageControl Shown;
    Shown.Kind = Params.Kind;
    Shown.Bounds = Params.Bounds;
    Shown.Name = Params.AccessibleName;
    Shown.Alignment = AlignmentOf(Params.Kind, Params.Style);
    Shown.bBorder = (Params.Style & WS_BORDER) != 0;
    Shown.bVisible = IsControlShown(hCtl);
    Shown.bEnabled = IsWindowEnabled(hCtl);
    Shown.bDefault = Params.Kind == ControlKind::Button && (Params.Style & 0x0F) == BS_DEFPUSHBUTTON;
    Shown.bReadOnly = Params.Kind == ControlKind::Edit && (Params.Style & ES_READONLY);
    Shown.Icon = Params.Icon;
    Shown.Text = ShownText(Params.Kind, Params.Text);
    Page.AddControl(Controls.at(hCtl).hDlg, hCtl, Shown);
}

void WebBackend::WindowRemoved(HWND hWnd)
{
    Page.Remove(hWnd);
    if (MenuShown.hDlg == hWnd)
        MenuShown = ShownMenu();
}

void WebBackend::TextChanged(HWND hWnd)
{
    if (const KeptControl *lpCtl = FindControl(hWnd))
        Page.SetText(hWnd, ShownText(lpCtl->Kind, lpCtl->Text));
    else if (const KeptDialog *lpDlg = FindDialogWindow(hWnd))
        Page.SetText(hWnd, lpDlg->Title);
}

/* The page shows a field as its editor holds it. */
void WebBackend::FieldChanged(HWND hEdit)
{
    const KeptControl *lpCtl = FindControl(hEdit);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit)
        return;
    const std::u32string &Text = lpCtl->Edit.Text();
    Page.SetField(hEdit, EncodeUtf8(Text), Utf16Offset(Text, lpCtl->Edit.Anchor()), Utf16Offset(Text, lpCtl->Edit.Cursor()));
}

std::pair<int, int> WebBackend::FieldSelection(HWND hEdit) const
{
    const KeptControl *lpCtl = FindControl(hEdit);
    if (!lpCtl)
        return {0, 0};
    const FieldEditor &Edit = lpCtl->Edit;
    return {Utf16Offset(Edit.Text(), Edit.Anchor()), Utf16Offset(Edit.Text(), Edit.Cursor())};
}

void WebBackend::ShownChanged(HWND hWnd)
{
    if (FindControl(hWnd)) {
        Page.SetShown(hWnd, IsControlShown(hWnd) ? Shown::Normal : Shown::Hidden);
        return;
    }
    const KeptDialog &D = Dialogs.at(hWnd);
    Page.SetShown(hWnd, !D.bVisible ? Shown::Hidden : D.bMinimized ? Shown::Minimised : Shown::Normal);
}

void WebBackend::EnabledChanged(HWND hWnd, bool bEnabled) { Page.SetEnabled(hWnd, bEnabled); }

/* The page is drawn by the browser as soon as the program waits. */
void WebBackend::Update(HWND) {}

/* The page places its windows itself (the first at the top of the page,
   a modal one over its owner), so a client area is told from its own
   origin. */
Rect WebBackend::ClientArea(HWND hDlg)
{
    const KeptDialog *lpDlg = FindDialogWindow(hDlg);
    return lpDlg ? Rect{0, 0, lpDlg->Client.Width, lpDlg->Client.Height} : Rect();
}

/* The page's focus follows the program's. */
void WebBackend::FocusShown(HWND hWnd) { Page.Focus(hWnd); }

void WebBackend::MenuBarChanged(HWND hDlg)
{
    std::vector<PageMenuItem> Shown;
    Flatten(Dialogs.at(hDlg).Menu, 0, Shown);
    Page.SetMenu(hDlg, Shown);
}

void WebBackend::Announce(HWND, const std::string &Utf8) { Page.Announce(Utf8); }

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
    MenuChanged();
}

/* The program runs on the page's one thread, so nothing can post a
   message while a wait is in progress: what the program posts itself is
   taken before the loop waits again. */
void WebBackend::WakeUp() {}

} // namespace win16
