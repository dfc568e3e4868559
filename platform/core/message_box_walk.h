// message_box_walk.h: a message box answered as a window's is, for backends that draw their own boxes: the focus among its buttons, and the answer chosen by key, letter or pointer.
//
// The terminal and the web page draw the box themselves; each makes a
// MessageBoxWalk from what the core decided of the box (MessageBoxParams),
// hands it every key and press until it has an answer, and draws the focus
// where Focus says. From the keyboard: Tab, Right and Left move the focus
// from button to button, round the end, Shift+Tab back; Enter or Space
// chooses the focused button; Escape answers what the close box answers,
// when the box can be closed so; a button's letter chooses it.
#ifndef WIN16_MESSAGE_BOX_WALK_H
#define WIN16_MESSAGE_BOX_WALK_H

#include "backend.h"

#include <vector>

namespace win16 {

class MessageBoxWalk {
public:
    explicit MessageBoxWalk(const MessageBoxParams &Box);

    /* The button with the focus, an index of the box's buttons. */
    int Focus() const { return nFocus; }
    /* The answer chosen (IDOK...); 0 while none is. */
    int Answer() const { return nAnswer; }

    /* A key pressed while the box is up, with the letter it stands for
       (upper case; 0 for none). */
    void Key(WORD VirtualKey, bool bShift, char32_t Letter);
    /* A button chosen by the pointer. */
    void Choose(int nButton);
    /* The focus put on a button by the pointer pressing it. */
    void FocusOn(int nButton);
    /* The box's close box: answers as Escape does. */
    void Close();

private:
    std::vector<int> Answers;
    std::vector<char32_t> Letters;
    int nCloseAnswer = 0;
    int nFocus = 0;
    int nAnswer = 0;
};

} // namespace win16

#endif
