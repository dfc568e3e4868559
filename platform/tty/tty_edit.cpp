// tty_edit.cpp: editing a one-line field: the cursor keys, Backspace and Delete, typing and pasting under the layer's edit rules, the view.
#include "tty_edit.h"

#include "edit_rules.h"

#include <algorithm>
#include <cwchar>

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

bool LineEdit::Type(char32_t Ch) { return Insert(std::u32string_view(&Ch, 1)); }

bool LineEdit::Paste(std::u32string_view Text) { return Insert(Text); }

/* A character takes a cell of its own: wider ones, zero-width ones and
   controls would shift or hide the cells after them. The soft hyphen shows
   only where a line breaks, never in a field, though the C library gives
   it a cell. */
bool LineEdit::CanShow(char32_t Ch)
{
    constexpr char32_t SOFT_HYPHEN = 0xAD;
    return Ch >= 0x20 && Ch != 0x7F && Ch != SOFT_HYPHEN && wcwidth(static_cast<wchar_t>(Ch)) == 1;
}

bool LineEdit::Insert(std::u32string_view Typed)
{
    if (bReadOnly)
        return false;
    const std::u32string_view Before = std::u32string_view(Content).substr(0, static_cast<size_t>(SelectionStart()));
    const std::u32string_view After = std::u32string_view(Content).substr(static_cast<size_t>(SelectionEnd()));
    /* A change that makes the text longer must fit; one that does not is
       always taken, so an overlong text can be corrected. */
    FieldMeasure Measure;
    Measure.CanShow = CanShow;
    Measure.Fits = [this](const std::u32string &Candidate) {
        const int nLength = static_cast<int>(Candidate.size());
        return bAutoScroll || nLength <= TypingLimit() || nLength <= Length();
    };
    const std::u32string Taken = InsertableText(Before, Typed, After, Measure);
    if (Taken.empty())
        return false;
    DeleteSelection();
    Content.insert(static_cast<size_t>(nCursor), Taken);
    MoveTo(nCursor + static_cast<int>(Taken.size()), false);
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
