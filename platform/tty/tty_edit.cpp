// tty_edit.cpp: a field's editing in cells: the core's editor with one cell to a character, and the view that follows the cursor.
#include "tty_edit.h"

#include <algorithm>
#include <cwchar>

namespace win16 {

void LineEdit::Configure(int nNewWidth, bool bAutoScroll, bool bReadOnly)
{
    nWidth = std::max(1, nNewWidth);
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

/* The view follows the cursor so that its cell is always shown, and
   leaves no cells empty at the end while text is hidden at the start. */
void LineEdit::Reveal()
{
    const int nLength = static_cast<int>(Editor.Text().size());
    const int nCursor = Editor.Cursor();
    nView = std::min(nView, std::max(0, nLength - (nWidth - 1)));
    if (nCursor < nView)
        nView = nCursor;
    else if (nCursor > nView + nWidth - 1)
        nView = nCursor - (nWidth - 1);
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
    const int nAt = nView + std::max(0, nCell);
    Editor.Select(nAt, nAt);
    Reveal();
}

} // namespace win16
