// tty_edit.cpp: a field's cells: one cell a character for the edit rules, and the view that follows the cursor.
#include "tty_edit.h"

#include <algorithm>
#include <cwchar>

namespace win16 {

FieldMeasure FieldView::CellMeasure(int nWidth, bool bAutoScroll)
{
    FieldMeasure Cells;
    Cells.Width = [](std::u32string_view Text) { return static_cast<int>(Text.size()); };
    Cells.nLimit = bAutoScroll ? -1 : TypingLimit(std::max(1, nWidth));
    Cells.CannotDraw = [](char32_t Ch) { return !TakesOneCell(Ch); };
    return Cells;
}

/* A wider character would shift the cells after it. */
bool FieldView::TakesOneCell(char32_t Ch) { return wcwidth(static_cast<wchar_t>(Ch)) == 1; }

FieldView::FieldView(int nCells) : nCells(std::max(1, nCells)) {}

/* The view from nFrom: the rest of the text when it fits after the mark
   of a hidden start, else as much as fits between two marks. */
FieldView::Shown FieldView::From(const FieldEditor &Edit, int nFrom) const
{
    const int nRest = Edit.Length() - nFrom;
    Shown View;
    View.nFirst = nFrom;
    if (nCells < 3) {
        View.nCount = std::min(nRest, nCells);
        return View;
    }
    View.bCutBefore = nFrom > 0;
    const int nRoom = nCells - (View.bCutBefore ? 1 : 0);
    View.bCutAfter = nRest > nRoom;
    View.nCount = View.bCutAfter ? nRoom - 1 : nRest;
    return View;
}

/* The cursor is shown on a character of the view, or in the cell after
   the text's last character when that is in the view. */
bool FieldView::ShowsCursor(const FieldEditor &Edit, int nFrom) const
{
    const Shown View = From(Edit, nFrom);
    const int nAt = Edit.Cursor() - nFrom;
    if (nAt < 0)
        return false;
    return View.bCutAfter ? nAt < View.nCount : (View.bCutBefore ? 1 : 0) + nAt < nCells;
}

int FieldView::CursorCell(const FieldEditor &Edit) const
{
    const Shown View = Of(Edit);
    return (View.bCutBefore ? 1 : 0) + Edit.Cursor() - View.nFirst;
}

void FieldView::Follow(const FieldEditor &Edit)
{
    nFirst = std::clamp(nFirst, 0, Edit.Cursor());
    while (!ShowsCursor(Edit, nFirst))
        ++nFirst;
    while (nFirst > 0 && ShowsCursor(Edit, nFirst - 1) && !From(Edit, nFirst - 1).bCutAfter)
        --nFirst;
}

void FieldView::SetCells(const FieldEditor &Edit, int nNewCells)
{
    nCells = std::max(1, nNewCells);
    Follow(Edit);
}

void FieldView::ClickAt(FieldEditor &Edit, int nCell)
{
    const Shown View = Of(Edit);
    const int nAt = View.nFirst + std::max(0, nCell) - (View.bCutBefore ? 1 : 0);
    Edit.Select(nAt, nAt);
    Follow(Edit);
}

} // namespace win16
