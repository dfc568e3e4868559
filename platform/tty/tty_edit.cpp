// tty_edit.cpp: editing a one-line field: the cursor keys, Backspace and Delete, typing within the width, the view.
#include "tty_edit.h"

#include <algorithm>

namespace win16 {

void LineEdit::Configure(int nNewWidth, bool bNewAutoScroll, bool bNewReadOnly)
{
    nWidth = std::max(1, nNewWidth);
    bAutoScroll = bNewAutoScroll;
    bReadOnly = bNewReadOnly;
}

void LineEdit::SetText(std::u32string NewText)
{
    Content = std::move(NewText);
    nCursor = nAnchor = nView = 0;
}

void LineEdit::MoveTo(int nTo, bool bExtend)
{
    nCursor = std::clamp(nTo, 0, Length());
    if (!bExtend)
        nAnchor = nCursor;
    Reveal();
}

/* The view follows the cursor so that its cell is always shown, and
   leaves no cells empty at the end while text is hidden at the start. */
void LineEdit::Reveal()
{
    nView = std::min(nView, std::max(0, Length() - (nWidth - 1)));
    if (nCursor < nView)
        nView = nCursor;
    else if (nCursor > nView + nWidth - 1)
        nView = nCursor - (nWidth - 1);
}

void LineEdit::DeleteSelection()
{
    int nStart = SelectionStart();
    Content.erase(static_cast<size_t>(nStart), static_cast<size_t>(SelectionEnd() - nStart));
    nCursor = nAnchor = nStart;
    Reveal();
}

bool LineEdit::Key(WORD VirtualKey, bool bShift)
{
    switch (VirtualKey) {
    case VK_LEFT:
        MoveTo(HasSelection() && !bShift ? SelectionStart() : nCursor - 1, bShift);
        return false;
    case VK_RIGHT:
        MoveTo(HasSelection() && !bShift ? SelectionEnd() : nCursor + 1, bShift);
        return false;
    case VK_HOME:
        MoveTo(0, bShift);
        return false;
    case VK_END:
        MoveTo(Length(), bShift);
        return false;
    case VK_BACK:
    case VK_DELETE:
        if (bReadOnly)
            return false;
        if (!HasSelection()) {
            int nOther = VirtualKey == VK_BACK ? nCursor - 1 : nCursor + 1;
            if (nOther < 0 || nOther > Length())
                return false;
            nAnchor = nOther;
        }
        DeleteSelection();
        return true;
    }
    return false;
}

bool LineEdit::Type(char32_t Ch)
{
    if (bReadOnly || Ch < 0x20 || Ch == 0x7F)
        return false;
    int nNewLength = Length() - (SelectionEnd() - SelectionStart()) + 1;
    /* A change that makes the text longer must fit; one that does not is
       always taken, so an overlong text can be corrected. */
    if (!bAutoScroll && nNewLength > Length() && nNewLength > TypingLimit())
        return false;
    DeleteSelection();
    Content.insert(Content.begin() + nCursor, Ch);
    MoveTo(nCursor + 1, false);
    return true;
}

void LineEdit::SelectAll()
{
    nAnchor = 0;
    nCursor = Length();
    Reveal();
}

void LineEdit::ClickAt(int nCell) { MoveTo(nView + std::max(0, nCell), false); }

} // namespace win16
