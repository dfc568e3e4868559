// tty_edit.h: a field in character cells: the edit rules' measure of one cell a character, and the part of the text the cells show.
//
// The editing is the core's (field_editor.h); this is only the view. A
// text longer than the field's cells, which only the program can write,
// stays whole and is shown from its start; the view follows the cursor
// through it, and a mark takes the cell at each edge where text is hidden,
// so that a cut text never reads as a shorter one.
#ifndef WIN16_TTY_EDIT_H
#define WIN16_TTY_EDIT_H

#include "field_editor.h"

namespace win16 {

class FieldView {
public:
    /* A field nWidth cells wide: a character to a cell, and without
       automatic scrolling typing stops once the text and the cursor fill
       the cells (the cursor needs a cell of its own after the last). */
    static FieldMeasure CellMeasure(int nWidth, bool bAutoScroll);
    /* The most characters typing may bring a field of nWidth cells to. */
    static int TypingLimit(int nWidth) { return nWidth > 1 ? nWidth - 1 : 1; }
    /* A character that takes exactly one cell (in the terminal's locale). */
    static bool TakesOneCell(char32_t Ch);

    explicit FieldView(int nCells = 1);

    /* What the cells show: nCount characters from nFirst, after a mark
       when text before them is hidden (bCutBefore), and before one when
       text after them is (bCutAfter). A field of fewer than three cells
       has no room for marks. */
    struct Shown {
        int nFirst = 0, nCount = 0;
        bool bCutBefore = false, bCutAfter = false;
    };
    Shown Of(const FieldEditor &Edit) const { return From(Edit, nFirst); }
    /* The cell the cursor stands in, always one of the field's. */
    int CursorCell(const FieldEditor &Edit) const;

    /* After any change of the text, cursor or selection: the cursor's
       cell is shown, and no cells are left empty at the end while text
       is hidden at the start. */
    void Follow(const FieldEditor &Edit);
    /* The cells a display line has, which the dialog's layout may change;
       the typing limit stays the template's. */
    void SetCells(const FieldEditor &Edit, int nCells);
    /* A click on the nth cell of the field puts the cursor there; on a
       mark, the view moves one character that way. */
    void ClickAt(FieldEditor &Edit, int nCell);

private:
    Shown From(const FieldEditor &Edit, int nFrom) const;
    bool ShowsCursor(const FieldEditor &Edit, int nFrom) const;

    int nCells = 1;
    int nFirst = 0;
};

} // namespace win16

#endif
