// tty_edit.cpp: a field's editing in cells: the core's editor with one cell to a character, and the view that follows the cursor.
#include "tty_edit.h"

#include <algorithm>
#include <cwchar>

namespace win16 {

void LineEdit::Configure(int nNewWidth, bool bAutoScroll, bool bReadOnly)
{
    nWidth = nViewWidth = std::max(1, nNewWidth);
    FieldEditor::Measure Cells;
    Cells.CanShow = CanShow;
    Cells.Width = [](const std::u32string &Text) { return static_cast<int>(Text.size()); };
    Cells.nLimit = bAutoScroll ? -1 : TypingLimit();
    Editor.Configure(std::move(Cells), bReadOnly);
}

void LineEdit::SetText(std::u32string NewText)
{
    Editor.SetText(std::move(NewText));
    nView = 0;
}

void LineEdit::SetViewWidth(int nCells)
{
    nViewWidth = std::max(1, nCells);
    Reveal();
}

/* The view from nFirst: the rest of the text when it fits after the mark
   of a hidden start, else as much as fits between two marks. */
LineEdit::View LineEdit::ViewFrom(int nFirst) const
{
    const int nRest = static_cast<int>(Editor.Text().size()) - nFirst;
    View Shown;
    Shown.nFirst = nFirst;
    if (nViewWidth < 3) {
        Shown.nCount = std::min(nRest, nViewWidth);
        return Shown;
    }
    Shown.bCutBefore = nFirst > 0;
    const int nRoom = nViewWidth - (Shown.bCutBefore ? 1 : 0);
    Shown.bCutAfter = nRest > nRoom;
    Shown.nCount = Shown.bCutAfter ? nRoom - 1 : nRest;
    return Shown;
}

/* The cursor is shown on a character of the view, or in the cell after
   the text's last character when that is in the view. */
bool LineEdit::ShowsCursor(int nFirst) const
{
    const View Shown = ViewFrom(nFirst);
    const int nAt = Editor.Cursor() - nFirst;
    if (nAt < 0)
        return false;
    return Shown.bCutAfter ? nAt < Shown.nCount : (Shown.bCutBefore ? 1 : 0) + nAt < nViewWidth;
}

int LineEdit::CursorCell() const
{
    const View Shown = this->Shown();
    return (Shown.bCutBefore ? 1 : 0) + Editor.Cursor() - Shown.nFirst;
}

/* The view follows the cursor so that its cell is always shown, and
   leaves no cells empty at the end while text is hidden at the start. */
void LineEdit::Reveal()
{
    const int nCursor = Editor.Cursor();
    nView = std::clamp(nView, 0, nCursor);
    while (!ShowsCursor(nView))
        ++nView;
    while (nView > 0 && ShowsCursor(nView - 1) && !ViewFrom(nView - 1).bCutAfter)
        --nView;
}

bool LineEdit::Revealing(bool bChanged)
{
    Reveal();
    return bChanged;
}

bool LineEdit::Key(WORD VirtualKey, bool bShift) { return Revealing(Editor.Key(VirtualKey, bShift)); }

bool LineEdit::Type(char32_t Ch) { return Revealing(Editor.Type(Ch)); }

bool LineEdit::Paste(std::u32string_view Text) { return Revealing(Editor.Paste(Text)); }

/* A character takes a cell of its own: wider ones, zero-width ones and
   controls would shift or hide the cells after them. The soft hyphen shows
   only where a line breaks, never in a field, though the C library gives
   it a cell. */
bool LineEdit::CanShow(char32_t Ch)
{
    constexpr char32_t SOFT_HYPHEN = 0xAD;
    return Ch >= 0x20 && Ch != 0x7F && Ch != SOFT_HYPHEN && wcwidth(static_cast<wchar_t>(Ch)) == 1;
}

void LineEdit::SelectAll()
{
    Editor.SelectAll();
    Reveal();
}

void LineEdit::ClickAt(int nCell)
{
    const View Shown = this->Shown();
    const int nAt = Shown.nFirst + std::max(0, nCell) - (Shown.bCutBefore ? 1 : 0);
    Editor.Select(nAt, nAt);
    Reveal();
}

} // namespace win16
