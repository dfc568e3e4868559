// field_editor.h: the editing of a one-line edit field, for a backend that edits its fields itself: the text, cursor and selection, and what the editing keys, typing and pastes do to them.
//
// Typing and pasting follow the layer's edit rules (edit_rules.h), which
// the backend's measure (FieldMeasure) feeds: the backend says how wide a
// text is and draws the rest (the view, the cursor).
#ifndef WIN16_FIELD_EDITOR_H
#define WIN16_FIELD_EDITOR_H

#include "edit_rules.h"
#include "win16.h"

#include <string>
#include <string_view>

namespace win16 {

class FieldEditor {
public:
    void Configure(FieldMeasure NewMeasure, bool bNewReadOnly);
    bool IsReadOnly() const { return bReadOnly; }

    /* The program's text: whole, the cursor at its start, nothing selected. */
    void SetText(std::u32string NewText);
    const std::u32string &Text() const { return Content; }

    /* The moving and deleting keys (arrows, Home, End, Backspace, Delete),
       Shift extending the selection; true when the text changed. */
    bool Key(WORD VirtualKey, bool bShift);
    /* Typing a character, or pasting a text, over the selection, as far
       as the edit rules take it; true when the text changed. */
    bool Type(char32_t Ch);
    bool Paste(std::u32string_view Text);
    /* Deletes the selection (a cut); true when there was one to delete. */
    bool DeleteSelection();

    void SelectAll();
    /* The selection from nAnchor to nCursor (equal: just the cursor),
       as a click or a drag leaves it; kept within the text. */
    void Select(int nAnchor, int nCursor);

    int Cursor() const { return nCursor; }
    int Anchor() const { return nAnchor; }
    bool HasSelection() const { return nAnchor != nCursor; }
    int SelectionStart() const { return nAnchor < nCursor ? nAnchor : nCursor; }
    int SelectionEnd() const { return nAnchor < nCursor ? nCursor : nAnchor; }
    int Length() const { return static_cast<int>(Content.size()); }

private:
    bool Insert(std::u32string_view Typed);
    void MoveTo(int nTo, bool bExtend);
    void RemoveSelection();

    std::u32string Content;
    FieldMeasure Measured;
    bool bReadOnly = false;
    int nCursor = 0, nAnchor = 0;
};

} // namespace win16

#endif
