// message_box_walk.cpp: the keys and presses of a drawn message box: the focus moved among its buttons, and its answer.
#include "message_box_walk.h"

#include "labels.h"

#include <algorithm>

namespace win16 {

MessageBoxWalk::MessageBoxWalk(const MessageBoxParams &Box) : nCloseAnswer(Box.nCloseAnswer), nFocus(static_cast<int>(Box.nDefault))
{
    for (const MessageBoxButton &Button : Box.Buttons) {
        Answers.push_back(Button.nAnswer);
        Letters.push_back(ChoosingLetter(Button.Label));
    }
    if (Answers.empty())
        Answers.push_back(IDOK);
    nFocus = std::min(nFocus, static_cast<int>(Answers.size()) - 1);
}

void MessageBoxWalk::Key(WORD VirtualKey, bool bShift, char32_t Letter)
{
    const int nCount = static_cast<int>(Answers.size());
    switch (VirtualKey) {
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        const int nStep = VirtualKey == VK_LEFT || (VirtualKey == VK_TAB && bShift) ? -1 : 1;
        nFocus = (nFocus + nStep + nCount) % nCount;
        return;
    }
    case VK_RETURN:
    case VK_SPACE:
        Choose(nFocus);
        return;
    case VK_ESCAPE:
        Close();
        return;
    }
    for (size_t i = 0; Letter && i < Letters.size(); ++i)
        if (Letters[i] == Letter) {
            nAnswer = Answers[i];
            return;
        }
}

void MessageBoxWalk::Choose(int nButton)
{
    if (nButton >= 0 && nButton < static_cast<int>(Answers.size()))
        nAnswer = Answers[static_cast<size_t>(nButton)];
}

void MessageBoxWalk::FocusOn(int nButton)
{
    if (nButton >= 0 && nButton < static_cast<int>(Answers.size()))
        nFocus = nButton;
}

void MessageBoxWalk::Close() { nAnswer = nCloseAnswer; }

} // namespace win16
