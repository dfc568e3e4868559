// tty_message_box.cpp: the terminal backend's message boxes, as the core decides and walks them: laid out over their owner, drawn, and pressed with the mouse.
#include "tty_backend.h"

#include "keyboard.h"
#include "labels.h"
#include "tty_shared.h"
#include "utf8.h"

#include <algorithm>

namespace win16 {

Rect TtyBackend::MessageBoxFrame(const BoxLayout &Box) const
{
    int nWidest = 0;
    for (const std::u32string &Line : Box.Lines)
        nWidest = std::max(nWidest, static_cast<int>(Line.size()));
    int nButtons = 0;
    for (const std::u32string &Label : Box.Labels)
        nButtons += static_cast<int>(Label.size()) + 4 + 2;
    int nMark = Box.Mark.empty() ? 0 : static_cast<int>(Box.Mark.size()) + 2;
    int nWidth = std::max({static_cast<int>(Box.Caption.size()) + 10, nWidest + nMark + 6, nButtons + 4, 24});
    nWidth = std::min(nWidth, Term.Cols());
    int nHeight = static_cast<int>(Box.Lines.size()) + 5;
    Rect Frame{(Term.Cols() - nWidth) / 2, (Term.Rows() - nHeight) / 2, nWidth, nHeight};
    auto Owner = Dialogs.find(Box.hOver);
    if (Owner != Dialogs.end() && Owner->second.bVisible && !Owner->second.bMinimized) {
        Rect Over = Place(Box.hOver).Frame;
        Frame.X = Over.X + (Over.Width - nWidth) / 2;
        Frame.Y = Over.Y + (Over.Height - nHeight) / 2;
    }
    Frame.X = std::max(0, std::min(Frame.X, Term.Cols() - nWidth));
    Frame.Y = std::max(0, std::min(Frame.Y, Term.Rows() - nHeight));
    return Frame;
}

Rect TtyBackend::ButtonOfBox(const BoxLayout &Box, int nButton) const
{
    Rect Frame = MessageBoxFrame(Box);
    int nTotal = -2;
    for (const std::u32string &Label : Box.Labels)
        nTotal += static_cast<int>(Label.size()) + 4 + 2;
    int nCol = Frame.X + (Frame.Width - nTotal) / 2;
    for (int i = 0; i < static_cast<int>(Box.Labels.size()); ++i) {
        int nWidth = static_cast<int>(Box.Labels[static_cast<size_t>(i)].size()) + 4;
        if (i == nButton)
            return {nCol, Frame.Y + Frame.Height - 2, nWidth, 1};
        nCol += nWidth + 2;
    }
    return Rect();
}

void TtyBackend::DrawMessageBox(const BoxLayout &Box)
{
    Rect Frame = MessageBoxFrame(Box);
    DrawFrame(Frame, Box.Caption, true, true, Box.bCloseBox);
    int nText = Frame.X + 3;
    if (!Box.Mark.empty()) {
        Screen.Write(Frame.Y + 2, nText, Box.Mark, CellStyle::Notice);
        nText += static_cast<int>(Box.Mark.size()) + 2;
    }
    for (size_t i = 0; i < Box.Lines.size(); ++i)
        Screen.Write(Frame.Y + 2 + static_cast<int>(i), nText, Box.Lines[i], CellStyle::Normal);
    for (int i = 0; i < static_cast<int>(Box.Labels.size()); ++i) {
        Rect Face = ButtonOfBox(Box, i);
        CellStyle Style = i == Box.nPressed ? CellStyle::Pressed : i == Box.lpWalk->Focus() ? CellStyle::FocusedButton : CellStyle::Button;
        Screen.Write(Face.Y, Face.X, U"[ " + Box.Labels[static_cast<size_t>(i)] + U" ]", Style);
    }
}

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

/* A box is drawn over its owner, its lines no wider than most of the
   screen, broken between words. */
void TtyBackend::BoxShown(MessageBoxWalk &Walk, HWND hOver, const MessageBoxParams &Params)
{
    BoxLayout Box;
    Box.lpWalk = &Walk;
    Box.hOver = hOver;
    Box.Caption = DecodeUtf8(Params.Caption);
    Box.Mark = MarkText(Params.Mark);
    for (const MessageBoxButton &Button : Params.Buttons)
        Box.Labels.push_back(WithoutMnemonics(DecodeUtf8(Button.Label)));
    Box.bCloseBox = Params.nCloseAnswer != 0;
    Box.Lines = WrapText(DecodeUtf8(Params.Text), std::max(10, std::min(60, Term.Cols() - 12)), true);
    BoxLayouts.push_back(std::move(Box));
}

void TtyBackend::BoxGone(MessageBoxWalk &) { BoxLayouts.pop_back(); }

/* The box takes every key and click until a button is chosen. */
void TtyBackend::TakeBoxInput(MessageBoxWalk &Walk)
{
    TermEvent Event;
    if (!NextEvent(Event) || TooSmall())
        return;
    if (Event.What == TermEvent::Kind::Key)
        Walk.Key(Event.VirtualKey, Event.bShift, ChoosingLetterOfKey(Event.VirtualKey, Event.Char));
    else if (Event.What == TermEvent::Kind::MouseDown || Event.What == TermEvent::Kind::MouseUp)
        MessageBoxMouse(BoxLayouts.back(), Walk, Event);
}

void TtyBackend::MessageBoxMouse(BoxLayout &Box, MessageBoxWalk &Walk, const TermEvent &Click)
{
    bool bDown = Click.What == TermEvent::Kind::MouseDown;
    Rect Frame = MessageBoxFrame(Box);
    int nCloseCol = Frame.X + Frame.Width - 3;
    if (bDown && Click.Row == Frame.Y && std::abs(Click.Col - nCloseCol) <= 1 && Box.bCloseBox) {
        Walk.Close();
        return;
    }
    int nAt = -1;
    for (int i = 0; i < static_cast<int>(Box.Labels.size()); ++i)
        if (Contains(ButtonOfBox(Box, i), Click.Row, Click.Col))
            nAt = i;
    if (bDown) {
        Box.nPressed = nAt;
        Walk.FocusOn(nAt);
        return;
    }
    if (nAt >= 0 && nAt == Box.nPressed)
        Walk.Choose(nAt);
    Box.nPressed = -1;
}

} // namespace win16
