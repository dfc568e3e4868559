// tty_edit.h: a one-line edit field in character cells: the core's field editing, measured in cells, and the part of the text the field shows.
//
// Only the editing and the view: drawing and notifications are the
// backend's. The editing is the core's (field_editor.h) with each
// character one cell wide; without automatic horizontal scrolling, typing
// stops once the text and the cursor fill the field's cells. A longer text
// set by the program stays whole and is shown from its start; the view
// follows the cursor through it, and a mark takes the cell at each edge
// where text is hidden, so that a cut text never reads as a shorter one.
#ifndef WIN16_TTY_EDIT_H
#define WIN16_TTY_EDIT_H

#include "field_editor.h"
#include "win16.h"

#include <string>
#include <string_view>

namespace win16 {

class LineEdit {
public:
    void Configure(int nWidth, bool bAutoScroll, bool bReadOnly);

    /* The program's text: whole, shown from its start, nothing selected. */
    void SetText(std::u32string NewText);
    const std::u32string &Text() const { return Editor.Text(); }

    /* Moving and deleting keys; true when the text changed. */
    bool Key(WORD VirtualKey, bool bShift);
    /* Typing a character, or pasting a text, over the selection, as far as
       the layer's edit rules take it; true when the text changed. */
    bool Type(char32_t Ch);
    bool Paste(std::u32string_view Text);
    /* A character that takes exactly one cell (in the terminal's locale). */
    static bool CanShow(char32_t Ch);
    void SelectAll();
    /* A click on the nth cell of the field: on a mark, the view moves one
       character that way. */
    void ClickAt(int nCell);

    int Cursor() const { return Editor.Cursor(); }
    /* What the cells show: nCount characters from nFirst, after a mark
       when text before them is hidden (bCutBefore), and before one when
       text after them is (bCutAfter). A field of fewer than three cells
       has no room for marks. */
    struct View {
        int nFirst = 0, nCount = 0;
        bool bCutBefore = false, bCutAfter = false;
    };
    View Shown() const { return ViewFrom(nView); }
    /* The cell the cursor stands in, always one of the field's. */
    int CursorCell() const;
    /* The cells a display line has, which the dialog's layout may change;
       the typing limit stays the template's. */
    void SetViewWidth(int nCells);
    bool HasSelection() const { return Editor.HasSelection(); }
    int SelectionStart() const { return Editor.SelectionStart(); }
    int SelectionEnd() const { return Editor.SelectionEnd(); }
    /* The most characters typing may bring the text to: the cursor needs
       a cell of its own after the last. */
    int TypingLimit() const { return nWidth > 1 ? nWidth - 1 : 1; }

private:
    View ViewFrom(int nFirst) const;
    bool ShowsCursor(int nFirst) const;
    bool Revealing(bool bChanged);
    void Reveal();

    FieldEditor Editor;
    int nWidth = 1, nViewWidth = 1;
    int nView = 0;
};

} // namespace win16

#endif
