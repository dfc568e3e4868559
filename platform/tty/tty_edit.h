// tty_edit.h: a one-line edit field in character cells: the core's field editing, measured in cells, and the part of the text the field shows.
//
// Only the editing and the view: drawing and notifications are the
// backend's. The editing is the core's (field_editor.h) with each
// character one cell wide; without automatic horizontal scrolling, typing
// stops once the text and the cursor fill the field's cells. A longer text
// set by the program stays whole and is shown from its start.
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
    /* A click on the nth cell of the visible text. */
    void ClickAt(int nCell);

    int Cursor() const { return Editor.Cursor(); }
    /* The first character shown. */
    int ViewStart() const { return nView; }
    bool HasSelection() const { return Editor.HasSelection(); }
    int SelectionStart() const { return Editor.SelectionStart(); }
    int SelectionEnd() const { return Editor.SelectionEnd(); }
    /* The most characters typing may bring the text to: the cursor needs
       a cell of its own after the last. */
    int TypingLimit() const { return nWidth > 1 ? nWidth - 1 : 1; }

private:
    bool Revealing(bool bChanged);
    void Reveal();

    FieldEditor Editor;
    int nWidth = 1;
    int nView = 0;
};

} // namespace win16

#endif
