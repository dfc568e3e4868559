// web_input.cpp: the web backend's input: keys to the layer's queue, text without keys typed as keys, pastes and cuts into fields, clicks and presses told to the layer.
#include "web_backend.h"

#include "utf8.h"

namespace win16 {

namespace {

/* The virtual key a US keyboard gives a character, for text that came
   without keys; 0 for one it has no key for. */
WORD VirtualKeyOf(char32_t Ch)
{
    if (Ch >= 'a' && Ch <= 'z')
        return static_cast<WORD>(Ch - 'a' + 'A');
    if ((Ch >= 'A' && Ch <= 'Z') || (Ch >= '0' && Ch <= '9'))
        return static_cast<WORD>(Ch);
    switch (Ch) {
    case ' ':
        return VK_SPACE;
    case '.':
        return 0xBE;
    case ',':
        return 0xBC;
    case '-':
        return 0xBD;
    case '+':
        return 0xBB;
    }
    return 0;
}

} // namespace

char32_t WebBackend::KeyLetter(WORD VirtualKey, const std::string &Text)
{
    if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
        return VirtualKey;
    const std::u32string Typed = DecodeUtf8(Text);
    if (Typed.size() != 1)
        return 0;
    return Typed[0] >= 'a' && Typed[0] <= 'z' ? Typed[0] - 'a' + 'A' : Typed[0];
}

void WebBackend::HandleEvent(const PageEvent &Event)
{
    using Kind = PageEvent::Kind;
    switch (Event.What) {
    case Kind::Key:
        HandleKey(Event);
        return;
    case Kind::Text:
        TypeText(Event.hWnd, Event.Text);
        return;
    case Kind::Edit:
    case Kind::Paste:
    case Kind::Cut:
    case Kind::Caret:
        HandleFieldEvent(Event);
        return;
    case Kind::Focus:
        FocusControl(Event.hWnd);
        return;
    case Kind::Click:
        if (FindControl(Event.hWnd) && FindControl(Event.hWnd)->Kind == ControlKind::Button && TakesInput(Event.hWnd)) {
            FocusControl(Event.hWnd);
            OnButtonClicked(Event.hWnd);
        }
        return;
    case Kind::ScrollPress:
        if (TakesInput(Event.hWnd))
            OnScrollPressed(Event.hWnd, static_cast<ScrollPart>(Event.nA), Event.nB);
        return;
    case Kind::ScrollThumb:
        OnThumbMoved(Event.hWnd, Event.nA);
        return;
    case Kind::ScrollRelease:
        OnScrollReleased(Event.hWnd);
        return;
    case Kind::ScrollPointer:
        OnScrollPointerOver(Event.hWnd, Event.nA != 0);
        return;
    case Kind::ScrollLost:
        OnScrollHoldLost();
        return;
    case Kind::ScrollStep:
        if (TakesInput(Event.hWnd))
            OnScrollStep(Event.hWnd, Event.nA != 0);
        return;
    case Kind::Close:
        if (FindDialogWindow(Event.hWnd) && Boxes.empty())
            OnCloseRequested(Event.hWnd);
        return;
    case Kind::Restore:
        if (DialogWindow *lpDlg = FindDialogWindow(Event.hWnd); lpDlg && lpDlg->bMinimized && lpDlg->bInputEnabled)
            Show(Event.hWnd, SW_RESTORE);
        return;
    case Kind::MenuTitle:
        MenuTitlePressed(Event.hWnd, Event.nA);
        return;
    case Kind::MenuItem:
        Menu.PressItem(static_cast<size_t>(Event.nA), Event.nB, (Event.Flags & KEY_DOWN) != 0);
        return;
    case Kind::MenuDismiss:
        CloseMenu();
        return;
    default:
        return;
    }
}

/* A key goes to the layer's queue for the focused control (or the active
   dialog), down and up as the page saw them; an open menu takes it first. */
void WebBackend::HandleKey(const PageEvent &Event)
{
    const bool bDown = (Event.Flags & KEY_DOWN) != 0;
    const WORD VirtualKey = static_cast<WORD>(Event.nA);
    if (Menu.Dialog()) {
        if (bDown)
            Menu.Key(VirtualKey, KeyLetter(VirtualKey, Event.Text));
        return;
    }
    const HWND hActive = ActiveDialog();
    DialogWindow *lpDlg = FindDialogWindow(hActive);
    if (!lpDlg || !lpDlg->bInputEnabled)
        return;
    if (lpDlg->bMinimized) {
        if (bDown && VirtualKey == VK_RETURN)
            Show(hActive, SW_RESTORE);
        return;
    }
    KeyInput Input;
    Input.bDown = bDown;
    Input.bRepeat = (Event.Flags & KEY_REPEAT) != 0;
    Input.VirtualKey = VirtualKey;
    Input.bShift = (Event.Flags & KEY_SHIFT) != 0;
    Input.bControl = (Event.Flags & KEY_CONTROL) != 0;
    Input.bAlt = (Event.Flags & KEY_ALT) != 0;
    Input.Text = bDown ? Event.Text : std::string();
    OnKey(hFocus ? hFocus : hActive, Input);
}

/* Text that came without keys goes through the program's loop as the
   keys a keyboard would have sent, one character at a time, into the
   field it was typed into. */
void WebBackend::TypeText(HWND hEdit, const std::string &Utf8)
{
    ControlWindow *lpCtl = FindControl(hEdit);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit || !TakesInput(hEdit) || Menu.Dialog())
        return;
    if (hFocus != hEdit)
        FocusControl(hEdit);
    for (char32_t Ch : DecodeUtf8(Utf8)) {
        KeyInput Input;
        Input.VirtualKey = VirtualKeyOf(Ch);
        Input.Text = EncodeUtf8(std::u32string(1, Ch));
        OnKey(hEdit, Input);
        Input.bDown = false;
        Input.Text.clear();
        OnKey(hEdit, Input);
    }
}

/* What the page's own editing did to a field: a paste or a cut acts at
   once, as a Windows edit control takes WM_PASTE and WM_CUT; a selection
   made with the pointer is taken as it is; text the browser put in or took
   out itself goes through the loop as typing and deleting. */
void WebBackend::HandleFieldEvent(const PageEvent &Event)
{
    ControlWindow *lpCtl = FindControl(Event.hWnd);
    if (!lpCtl || lpCtl->Kind != ControlKind::Edit)
        return;
    if (!TakesInput(Event.hWnd) || Menu.Dialog()) {
        SyncField(Event.hWnd);
        return;
    }
    if (hFocus != Event.hWnd)
        FocusControl(Event.hWnd);
    if ((lpCtl = FindControl(Event.hWnd)) == nullptr)
        return;
    FieldEditor &Edit = lpCtl->Edit;
    const std::u32string &Text = Edit.Text();
    switch (Event.What) {
    case PageEvent::Kind::Paste:
        FieldChanged(Event.hWnd, Edit.Paste(DecodeUtf8(Event.Text)));
        return;
    case PageEvent::Kind::Cut:
        FieldChanged(Event.hWnd, Edit.DeleteSelection());
        return;
    case PageEvent::Kind::Caret:
        Edit.Select(CodePointOffset(Text, Event.nA), CodePointOffset(Text, Event.nB));
        return;
    default:
        break;
    }
    Edit.Select(CodePointOffset(Text, Event.nA), CodePointOffset(Text, Event.nB));
    SyncField(Event.hWnd);
    if (!Event.Text.empty()) {
        TypeText(Event.hWnd, Event.Text);
        return;
    }
    if (!Edit.HasSelection())
        return;
    KeyInput Delete;
    Delete.VirtualKey = VK_DELETE;
    OnKey(Event.hWnd, Delete);
    Delete.bDown = false;
    OnKey(Event.hWnd, Delete);
}

} // namespace win16
