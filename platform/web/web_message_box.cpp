// web_message_box.cpp: the web backend's message boxes, as the core decides and walks them: shown by the page over their owner, answered by key or click.
#include "web_backend.h"

#include "keyboard.h"
#include "labels.h"

namespace win16 {

void WebBackend::BoxShown(MessageBoxWalk &Walk, HWND hOver, const MessageBoxParams &Params)
{
    ShownBox Box{nNextBox++, &Walk};
    PageBox Shown;
    Shown.Caption = Params.Caption;
    Shown.Text = Params.Text;
    Shown.Mark = Params.Mark;
    for (const MessageBoxButton &Button : Params.Buttons)
        Shown.Buttons.push_back(WithoutMnemonics(std::string_view(Button.Label)));
    Shown.bCloseBox = Params.nCloseAnswer != 0;
    BoxesShown.push_back(Box);
    Page.ShowBox(Box.nBox, hOver, Shown);
    Page.FocusBoxButton(Box.nBox, Walk.Focus());
}

void WebBackend::BoxGone(MessageBoxWalk &)
{
    Page.RemoveBox(BoxesShown.back().nBox);
    BoxesShown.pop_back();
}

/* The box takes every key, and the clicks on itself, until a button is
   chosen. */
void WebBackend::TakeBoxInput(MessageBoxWalk &)
{
    PageEvent Event;
    if (Page.NextEvent(Event))
        BoxEvent(BoxesShown.back(), Event);
    else
        Page.Wait(-1);
}

void WebBackend::BoxEvent(ShownBox &Box, const PageEvent &Event)
{
    MessageBoxWalk &Walk = *Box.lpWalk;
    if (Event.What == PageEvent::Kind::Key) {
        if (!(Event.Flags & KEY_DOWN))
            return;
        const int nFocus = Walk.Focus();
        Walk.Key(Event.VirtualKey, (Event.Flags & KEY_SHIFT) != 0,
                 ChoosingLetterOfKey(Event.VirtualKey, Event.Text.size() == 1 ? Event.Text[0] : 0));
        if (Walk.Focus() != nFocus)
            Page.FocusBoxButton(Box.nBox, Walk.Focus());
        return;
    }
    if (Event.hWnd != Box.nBox)
        return;
    if (Event.What == PageEvent::Kind::BoxButton)
        Walk.Choose(Event.nIndex);
    else if (Event.What == PageEvent::Kind::BoxClose)
        Walk.Close();
}

} // namespace win16
