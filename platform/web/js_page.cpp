// js_page.cpp: the browser's page for the web backend: each call handed to the script's function of the same purpose, the queued input taken back.
#include "js_page.h"

#include "page_protocol.h"
#include "utf8.h"

#include <vector>

extern "C" {
void web_init(const char *lpProtocol);
void web_font_units(int *lpUnits);
int web_text_width(const char *lpText);
void web_add_dialog(int hDlg, const char *lpTitle, int nWidth, int nHeight, int bCloseBox, int bModal, int hOwner);
void web_add_control(int hDlg, int hCtl, int nKind, int x, int y, int nWidth, int nHeight, const char *lpText, const char *lpName,
                     int nAlign, int nFlags, const std::uint32_t *lpPixels, int nIconWidth, int nIconHeight);
void web_remove(int hWnd);
void web_set_text(int hWnd, const char *lpText);
void web_set_field(int hEdit, const char *lpText, int nAnchor, int nCursor);
void web_set_shown(int hWnd, int nState);
void web_set_enabled(int hWnd, int bEnabled);
void web_focus(int hWnd);
void web_menu_begin(int hDlg);
void web_menu_item(int nDepth, const char *lpText, int nFlags);
void web_menu_end();
void web_show_menu(int hDlg, const int *lpPath, int nCount);
void web_announce(const char *lpText);
void web_show_box(int nBox, int hOwner, const char *lpCaption, const char *lpText, int nMark, int bCloseBox);
void web_box_button(int nBox, const char *lpLabel);
void web_focus_box_button(int nBox, int nButton);
void web_remove_box(int nBox);
/* The one call that sleeps: the program's stack is put away until the
   page has input or the time is up. */
void web_wait(int nTimeoutMs);
int web_peek_event(int *lpFields);
void web_take_event(char16_t *lpText, int nRoom);
}

namespace win16 {

namespace {

int MarkNumber(MessageMark Mark) { return static_cast<int>(Mark); }

} // namespace

JsPage::JsPage() { web_init(PageProtocol().c_str()); }

BaseUnits JsPage::FontUnits()
{
    int Units[2] = {0, 0};
    web_font_units(Units);
    return {Units[0], Units[1]};
}

int JsPage::TextWidth(const std::string &Utf8) { return web_text_width(Utf8.c_str()); }

void JsPage::AddDialog(HWND hDlg, const PageDialog &Dialog)
{
    web_add_dialog(hDlg, Dialog.Title.c_str(), Dialog.nWidth, Dialog.nHeight, Dialog.bCloseBox, Dialog.bModal, Dialog.Owner);
}

void JsPage::AddControl(HWND hDlg, HWND hCtl, const PageControl &Control)
{
    const int nFlags = (Control.bBorder ? 1 : 0) | (Control.bReadOnly ? 2 : 0) | (Control.bVisible ? 4 : 0) | (Control.bEnabled ? 8 : 0) |
                       (Control.bDefault ? 16 : 0);
    const bool bIcon = Control.Icon && Control.Icon->Width > 0 && Control.Icon->Height > 0 &&
                       Control.Icon->Pixels.size() >= static_cast<size_t>(Control.Icon->Width) * static_cast<size_t>(Control.Icon->Height);
    web_add_control(hDlg, hCtl, ControlKindNumber(Control.Kind), Control.Bounds.X, Control.Bounds.Y, Control.Bounds.Width, Control.Bounds.Height,
                    Control.Text.c_str(), Control.Name.c_str(), static_cast<int>(Control.Alignment), nFlags,
                    bIcon ? Control.Icon->Pixels.data() : nullptr, bIcon ? Control.Icon->Width : 0, bIcon ? Control.Icon->Height : 0);
}

void JsPage::Remove(HWND hWnd) { web_remove(hWnd); }

void JsPage::SetText(HWND hWnd, const std::string &Utf8) { web_set_text(hWnd, Utf8.c_str()); }

void JsPage::SetField(HWND hEdit, const std::string &Utf8, int nAnchor, int nCursor) { web_set_field(hEdit, Utf8.c_str(), nAnchor, nCursor); }

void JsPage::SetShown(HWND hWnd, Shown State) { web_set_shown(hWnd, static_cast<int>(State)); }

void JsPage::SetEnabled(HWND hWnd, bool bEnabled) { web_set_enabled(hWnd, bEnabled); }

void JsPage::Focus(HWND hWnd) { web_focus(hWnd); }

void JsPage::SetMenu(HWND hDlg, const std::vector<PageMenuItem> &Items)
{
    web_menu_begin(hDlg);
    for (const PageMenuItem &Item : Items)
        web_menu_item(Item.nDepth, Item.Text.c_str(),
                      (Item.bPopup ? 1 : 0) | (Item.bSeparator ? 2 : 0) | (Item.bDisabled ? 4 : 0) | (Item.bChecked ? 8 : 0));
    web_menu_end();
}

void JsPage::ShowMenu(HWND hDlg, const std::vector<int> &Path) { web_show_menu(hDlg, Path.data(), static_cast<int>(Path.size())); }

void JsPage::Announce(const std::string &Utf8) { web_announce(Utf8.c_str()); }

void JsPage::ShowBox(int nBox, HWND hOwner, const PageBox &Box)
{
    web_show_box(nBox, hOwner, Box.Caption.c_str(), Box.Text.c_str(), MarkNumber(Box.Mark), Box.bCloseBox);
    for (const std::string &Label : Box.Buttons)
        web_box_button(nBox, Label.c_str());
}

void JsPage::FocusBoxButton(int nBox, int nButton) { web_focus_box_button(nBox, nButton); }

void JsPage::RemoveBox(int nBox) { web_remove_box(nBox); }

void JsPage::Wait(int nTimeoutMs) { web_wait(nTimeoutMs); }

/* The page queues each event as its kind, window, two numbers, flags and
   text; what the numbers mean depends on the kind. */
bool JsPage::NextEvent(PageEvent &Event)
{
    int Fields[5];
    const int nTextUnits = web_peek_event(Fields);
    if (nTextUnits < 0)
        return false;
    std::u16string Text(static_cast<size_t>(nTextUnits), u'\0');
    web_take_event(Text.data(), nTextUnits);
    Event = PageEvent();
    Event.What = static_cast<PageEvent::Kind>(Fields[0]);
    Event.hWnd = static_cast<HWND>(Fields[1]);
    Event.Flags = static_cast<unsigned>(Fields[4]);
    Event.Text = DecodeUtf16(Text);
    const int nFirst = Fields[2], nSecond = Fields[3];
    using Kind = PageEvent::Kind;
    switch (Event.What) {
    case Kind::Key:
        Event.VirtualKey = static_cast<WORD>(nFirst);
        break;
    case Kind::Edit:
    case Kind::Caret:
        Event.nFrom = nFirst;
        Event.nTo = nSecond;
        break;
    case Kind::ScrollPress:
        Event.Part = static_cast<ScrollPart>(nFirst);
        Event.nThumb = nSecond;
        break;
    case Kind::ScrollThumb:
        Event.nThumb = nFirst;
        break;
    case Kind::ScrollPointer:
        Event.bOver = nFirst != 0;
        break;
    case Kind::ScrollStep:
        Event.bUp = nFirst != 0;
        break;
    case Kind::MenuItem:
        Event.nLevel = nFirst;
        Event.nIndex = nSecond;
        break;
    case Kind::MenuTitle:
    case Kind::BoxButton:
        Event.nIndex = nFirst;
        break;
    default:
        break;
    }
    return true;
}

} // namespace win16
