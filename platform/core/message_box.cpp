// message_box.cpp: message boxes: what a style asks for (buttons, mark, default, how it closes, modality), decided here once and shown by the backend.
#include "ansi.h"
#include "layer.h"

namespace win16 {

namespace {

std::vector<MessageBoxButton> ButtonsOfStyle(UINT fuStyle)
{
    switch (fuStyle & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL:
        return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    }
    return {{"OK", IDOK}};
}

MessageMark MarkOfStyle(UINT fuStyle)
{
    switch (fuStyle & MB_ICONMASK) {
    case MB_ICONHAND:
        return MessageMark::Stop;
    case MB_ICONQUESTION:
        return MessageMark::Question;
    case MB_ICONEXCLAMATION:
        return MessageMark::Exclamation;
    case MB_ICONASTERISK:
        return MessageMark::Information;
    }
    return MessageMark::None;
}

} // namespace

/* Escape and the close box cancel, or acknowledge a box with only OK; a box
   that asks Yes or No, or Abort, Retry or Ignore, must be answered. */
MessageBoxParams MessageBoxOfStyle(UINT fuStyle)
{
    MessageBoxParams Box;
    Box.Buttons = ButtonsOfStyle(fuStyle);
    Box.Mark = MarkOfStyle(fuStyle);
    Box.nDefault = std::min<size_t>((fuStyle & MB_DEFMASK) >> 8, Box.Buttons.size() - 1);
    for (const MessageBoxButton &Button : Box.Buttons)
        if (Button.nAnswer == IDCANCEL)
            Box.nCloseAnswer = IDCANCEL;
    if (Box.Buttons.size() == 1)
        Box.nCloseAnswer = Box.Buttons[0].nAnswer;
    Box.bSystemModal = (fuStyle & MB_SYSTEMMODAL) != 0;
    return Box;
}

} // namespace win16

using namespace win16;

int WINAPI MessageBox(HWND hWndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle)
{
    Backend *lpBackend = CurrentBackend();
    if (!lpBackend || (hWndParent && !FindWindow(hWndParent)))
        return 0;
    MessageBoxParams Box = MessageBoxOfStyle(fuStyle);
    Box.Text = AnsiToUtf8(lpszText);
    /* Without a caption a message box says "Error", as Windows' does. */
    Box.Caption = lpszTitle ? AnsiToUtf8(lpszTitle) : std::string("Error");
    OnScrollHoldLost();
    return lpBackend->ShowMessageBox(hWndParent, Box);
}
