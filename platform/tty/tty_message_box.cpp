// tty_message_box.cpp: the terminal backend's message boxes, as the core decides them: laid out over their owner, drawn, and answered by key or click.
#include "tty_backend.h"

#include "labels.h"
#include "tty_shared.h"

#include <algorithm>

namespace win16 {

Rect TtyBackend::MessageBoxFrame(const MessageBoxState &Box) const
{
    int nWidest = 0;
    for (const std::u32string &Line : Box.Lines)
        nWidest = std::max(nWidest, static_cast<int>(Line.size()));
    int nButtons = 0;
    for (const auto &[Label, nId] : Box.Buttons)
        nButtons += static_cast<int>(Label.size()) + 4 + 2;
    int nMark = Box.Mark.empty() ? 0 : static_cast<int>(Box.Mark.size()) + 2;
    int nWidth = std::max({static_cast<int>(Box.Caption.size()) + 10, nWidest + nMark + 6, nButtons + 4, 24});
    nWidth = std::min(nWidth, Term.Cols());
    int nHeight = static_cast<int>(Box.Lines.size()) + 5;
    Rect Frame{(Term.Cols() - nWidth) / 2, (Term.Rows() - nHeight) / 2, nWidth, nHeight};
    auto Owner = Dialogs.find(Box.hOwner);
    if (Owner != Dialogs.end() && Owner->second.bVisible && !Owner->second.bMinimized) {
        Rect Over = Place(Box.hOwner).Frame;
        Frame.X = Over.X + (Over.Width - nWidth) / 2;
        Frame.Y = Over.Y + (Over.Height - nHeight) / 2;
    }
    Frame.X = std::max(0, std::min(Frame.X, Term.Cols() - nWidth));
    Frame.Y = std::max(0, std::min(Frame.Y, Term.Rows() - nHeight));
    return Frame;
}

Rect TtyBackend::ButtonOfBox(const MessageBoxState &Box, int nButton) const
{
    Rect Frame = MessageBoxFrame(Box);
    int nTotal = -2;
    for (const auto &[Label, nId] : Box.Buttons)
        nTotal += static_cast<int>(Label.size()) + 4 + 2;
    int nCol = Frame.X + (Frame.Width - nTotal) / 2;
    for (int i = 0; i < static_cast<int>(Box.Buttons.size()); ++i) {
        int nWidth = static_cast<int>(Box.Buttons[static_cast<size_t>(i)].first.size()) + 4;
        if (i == nButton)
            return {nCol, Frame.Y + Frame.Height - 2, nWidth, 1};
        nCol += nWidth + 2;
    }
    return Rect();
}

void TtyBackend::DrawMessageBox(const MessageBoxState &Box)
{
    Rect Frame = MessageBoxFrame(Box);
    DrawFrame(Frame, Box.Caption, true, true, Box.nCloseAnswer != 0);
    int nText = Frame.X + 3;
    if (!Box.Mark.empty()) {
        Screen.Write(Frame.Y + 2, nText, Box.Mark, CellStyle::Notice);
        nText += static_cast<int>(Box.Mark.size()) + 2;
    }
    for (size_t i = 0; i < Box.Lines.size(); ++i)
        Screen.Write(Frame.Y + 2 + static_cast<int>(i), nText, Box.Lines[i], CellStyle::Normal);
    for (int i = 0; i < static_cast<int>(Box.Buttons.size()); ++i) {
        Rect Face = ButtonOfBox(Box, i);
        CellStyle Style = i == Box.nPressed ? CellStyle::Pressed : i == Box.nFocus ? CellStyle::FocusedButton : CellStyle::Button;
        Screen.Write(Face.Y, Face.X, U"[ " + Box.Buttons[static_cast<size_t>(i)].first + U" ]", Style);
    }
}

/* Message boxes: drawn over their owner, they take every key and click
   until a button is chosen; what they offer is the core's to decide. */

namespace {

/* A box's mark, as a few characters before its text. */
std::u32string MarkText(MessageMark Mark)
{
    switch (Mark) {
    case MessageMark::Stop:
        return U"(X)";
    case MessageMark::Question:
        return U"(?)";
    case MessageMark::Exclamation:
        return U"(!)";
    case MessageMark::Information:
        return U"(i)";
    case MessageMark::None:
        break;
    }
    return U"";
}

} // namespace

int TtyBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Params)
{
    MessageBoxState Box;
    Box.hOwner = FindDialogWindow(hOwner) ? hOwner : 0;
    if (ControlWindow *lpCtl = FindControl(hOwner))
        Box.hOwner = lpCtl->hDlg;
    Box.Caption = DecodeUtf8(Params.Caption);
    Box.Mark = MarkText(Params.Mark);
    for (const MessageBoxButton &Button : Params.Buttons) {
        Box.Buttons.push_back({WithoutMnemonics(DecodeUtf8(Button.Label)), Button.nAnswer});
        Box.Letters.push_back(ChoosingLetter(Button.Label));
    }
    Box.nFocus = static_cast<int>(Params.nDefault);
    Box.nCloseAnswer = Params.nCloseAnswer;
    /* Lines no wider than most of the screen, broken between words. */
    Box.Lines = WrapText(DecodeUtf8(Params.Text), std::max(10, std::min(60, Term.Cols() - 12)), true);

    Menu.Close();
    CancelHold();
    Boxes.push_back(&Box);
    while (!Box.nAnswer) {
        TermEvent Event;
        if (!NextEvent(Event))
            continue;
        if (Event.What == TermEvent::Kind::Key && !TooSmall())
            MessageBoxKey(Box, Event);
        else if ((Event.What == TermEvent::Kind::MouseDown || Event.What == TermEvent::Kind::MouseUp) && !TooSmall())
            MessageBoxMouse(Box, Event);
    }
    std::erase(Boxes, &Box);
    return Box.nAnswer;
}

void TtyBackend::MessageBoxKey(MessageBoxState &Box, const TermEvent &Key)
{
    int nCount = static_cast<int>(Box.Buttons.size());
    switch (Key.VirtualKey) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        int nStep = Key.VirtualKey == VK_LEFT || (Key.VirtualKey == VK_TAB && Key.bShift) ? -1 : 1;
        Box.nFocus = (Box.nFocus + nStep + nCount) % nCount;
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        Box.nAnswer = Box.Buttons[static_cast<size_t>(Box.nFocus)].second;
        return;
    case VK_ESCAPE:
        Box.nAnswer = Box.nCloseAnswer;
        return;
    }
    char32_t Letter = KeyLetter(Key);
    for (size_t i = 0; Letter && i < Box.Buttons.size(); ++i)
        if (Box.Letters[i] == Letter)
            Box.nAnswer = Box.Buttons[i].second;
}

void TtyBackend::MessageBoxMouse(MessageBoxState &Box, const TermEvent &Click)
{
    bool bDown = Click.What == TermEvent::Kind::MouseDown;
    Rect Frame = MessageBoxFrame(Box);
    int nCloseCol = Frame.X + Frame.Width - 3;
    if (bDown && Click.Row == Frame.Y && std::abs(Click.Col - nCloseCol) <= 1 && Box.nCloseAnswer) {
        Box.nAnswer = Box.nCloseAnswer;
        return;
    }
    int nAt = -1;
    for (int i = 0; i < static_cast<int>(Box.Buttons.size()); ++i)
        if (Contains(ButtonOfBox(Box, i), Click.Row, Click.Col))
            nAt = i;
    if (bDown) {
        Box.nPressed = nAt;
        if (nAt >= 0)
            Box.nFocus = nAt;
        return;
    }
    if (nAt >= 0 && nAt == Box.nPressed)
        Box.nAnswer = Box.Buttons[static_cast<size_t>(nAt)].second;
    Box.nPressed = -1;
}

} // namespace win16
