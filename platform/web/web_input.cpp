// web_input.cpp: the web backend's input: what the page queued handed to what every drawn backend does with it; text without keys typed as keys, the browser's own edits turned into typing.
#include "web_backend.h"

#include "keyboard.h"
#include "utf8.h"

namespace win16 {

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
    case Kind::Paste:
        PasteInto(Event.hWnd, Event.Text);
        return;
    case Kind::Cut:
        CutFrom(Event.hWnd);
        return;
    case Kind::Edit:
    case Kind::Caret:
        HandleFieldEvent(Event);
        return;
    case Kind::Focus:
        FocusControl(Event.hWnd);
        return;
    case Kind::Click:
        ClickButton(Event.hWnd);
        return;
    case Kind::ScrollPress:
        if (TakesInput(Event.hWnd))
            OnScrollPressed(Event.hWnd, Event.Part, Event.nThumb);
        return;
    case Kind::ScrollThumb:
        OnThumbMoved(Event.hWnd, Event.nThumb);
        return;
    case Kind::ScrollRelease:
        OnScrollReleased(Event.hWnd);
        return;
    case Kind::ScrollPointer:
        OnScrollPointerOver(Event.hWnd, Event.bOver);
        return;
    case Kind::ScrollLost:
        OnScrollHoldLost();
        return;
    case Kind::ScrollStep:
        if (TakesInput(Event.hWnd))
            OnScrollStep(Event.hWnd, Event.bUp);
        return;
    case Kind::Close:
        if (FindDialogWindow(Event.hWnd) && BoxesUp().empty())
            OnCloseRequested(Event.hWnd);
        return;
    case Kind::Restore:
        RestoreMinimised(Event.hWnd);
        return;
    case Kind::MenuTitle:
        PressMenuTitle(Event.hWnd, Event.nIndex);
        return;
    case Kind::MenuItem:
        Menu.PressItem(static_cast<size_t>(Event.nLevel), Event.nIndex, (Event.Flags & KEY_DOWN) != 0);
        return;
    case Kind::MenuDismiss:
        CloseMenu();
        return;
    default:
        return;
    }
}

/* A key goes down and up as the page saw them. */
void WebBackend::HandleKey(const PageEvent &Event)
{
    KeyInput Input;
    Input.bDown = (Event.Flags & KEY_DOWN) != 0;
    Input.bRepeat = (Event.Flags & KEY_REPEAT) != 0;
    Input.VirtualKey = Event.VirtualKey;
    Input.bShift = (Event.Flags & KEY_SHIFT) != 0;
    Input.bControl = (Event.Flags & KEY_CONTROL) != 0;
    Input.bAlt = (Event.Flags & KEY_ALT) != 0;
    Input.Text = Input.bDown ? EncodeUtf8(Event.Text) : std::string();
    RouteKey(Input);
}

/* A click on a button gives it the focus and clicks it, as in a window. */
void WebBackend::ClickButton(HWND hCtl)
{
    const KeptControl *lpCtl = FindControl(hCtl);
    if (!lpCtl || lpCtl->Kind != ControlKind::Button || !TakesInput(hCtl))
        return;
    FocusControl(hCtl);
    OnButtonClicked(hCtl);
}

/* Text that came without keys goes through the program's loop as the
   keys a keyboard would have sent, one character at a time, into the
   field it was typed into. */
void WebBackend::TypeText(HWND hEdit, std::u32string_view Text)
{
    if (!FieldTakingInput(hEdit))
        return;
    for (char32_t Ch : Text) {
        const TypedKey Key = KeyOfCharacter(Ch);
        KeyInput Input;
        Input.VirtualKey = Key.VirtualKey;
        Input.bShift = Key.bShift;
        Input.Text = EncodeUtf8(std::u32string(1, Ch));
        OnKey(hEdit, Input);
        Input.bDown = false;
        Input.Text.clear();
        OnKey(hEdit, Input);
    }
}

/* What the page's own editing did to a field: a selection made with the
   pointer is taken as it is; text the browser put in or took out itself
   goes through the loop as typing and deleting. A field that takes no
   input now is shown again as it was. */
void WebBackend::HandleFieldEvent(const PageEvent &Event)
{
    KeptControl *lpField = FieldTakingInput(Event.hWnd);
    if (!lpField)
        return;
    FieldEditor &Edit = lpField->Edit;
    Edit.Select(CodePointOffset(Edit.Text(), Event.nFrom), CodePointOffset(Edit.Text(), Event.nTo));
    if (Event.What == PageEvent::Kind::Caret)
        return;
    FieldChanged(Event.hWnd);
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
