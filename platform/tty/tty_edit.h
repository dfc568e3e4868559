// tty_edit.h: a one-line edit field in character cells: its text, cursor, selection and view, and what keys do to them.
//
// Only the editing: drawing and notifications are the backend's. Typing and
// pasting follow the layer's edit rules: one line, characters of one cell
// each, and, without automatic horizontal scrolling, no more once the text
// and the cursor fill the field's cells; a longer text set by the program
// stays whole, is shown from its start, and may still be shortened.
#ifndef WIN16_TTY_EDIT_H
#define WIN16_TTY_EDIT_H

#include "win16.h"

#include <string>
#include <string_view>

namespace win16 {

class LineEdit {
public:
    void Configure(int nWidth, bool bAutoScroll, bool bReadOnly);

    /* The program's text: whole, shown from its start, nothing selected. */
    void SetText(std::u32string NewText);
    const std::u32string &Text() const { return Content; }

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

    int Cursor() const { return nCursor; }
    /* The first character shown. */
    int ViewStart() const { return nView; }
    bool HasSelection() const { return nAnchor != nCursor; }
    int SelectionStart() const { return nAnchor < nCursor ? nAnchor : nCursor; }
    int SelectionEnd() const { return nAnchor < nCursor ? nCursor : nAnchor; }
    /* The most characters typing may bring the text to: the cursor needs
       a cell of its own after the last. */
    int TypingLimit() const { return nWidth > 1 ? nWidth - 1 : 1; }

private:
    bool Insert(std::u32string_view Typed);
    void MoveTo(int nTo, bool bExtend);
    void DeleteSelection();
    void Reveal();
    int Length() const { return static_cast<int>(Content.size()); }

    std::u32string Content;
    int nWidth = 1;
    bool bAutoScroll = false, bReadOnly = false;
    int nCursor = 0, nAnchor = 0, nView = 0;
};

} // namespace win16

#endif
