// field_editor.cpp: editing a one-line field: the cursor keys, Backspace and Delete, typing and pasting under the layer's edit rules.
#include "field_editor.h"

#include <algorithm>

namespace win16 {

void FieldEditor::Configure(FieldMeasure NewMeasure, bool bNewReadOnly)
{
    Measured = std::move(NewMeasure);
    bReadOnly = bNewReadOnly;
}

void FieldEditor::SetText(std::u32string NewText)
{
    Content = std::move(NewText);
    nCursor = nAnchor = 0;
}

void FieldEditor::MoveTo(int nTo, bool bExtend)
{
    nCursor = std::clamp(nTo, 0, Length());
    if (!bExtend)
        nAnchor = nCursor;
}

void FieldEditor::Select(int nNewAnchor, int nNewCursor)
{
    nAnchor = std::clamp(nNewAnchor, 0, Length());
    nCursor = std::clamp(nNewCursor, 0, Length());
}

void FieldEditor::SelectAll() { Select(0, Length()); }

void FieldEditor::RemoveSelection()
{
    const int nStart = SelectionStart();
    Content.erase(static_cast<size_t>(nStart), static_cast<size_t>(SelectionEnd() - nStart));
    nCursor = nAnchor = nStart;
}

bool FieldEditor::DeleteSelection()
{
    if (bReadOnly || !HasSelection())
        return false;
    RemoveSelection();
    return true;
}

bool FieldEditor::Key(WORD VirtualKey, bool bShift)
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
            const int nOther = VirtualKey == VK_BACK ? nCursor - 1 : nCursor + 1;
            if (nOther < 0 || nOther > Length())
                return false;
            nAnchor = nOther;
        }
        RemoveSelection();
        return true;
    }
    return false;
}

bool FieldEditor::Type(char32_t Ch) { return Insert(std::u32string_view(&Ch, 1)); }

bool FieldEditor::Paste(std::u32string_view Text) { return Insert(Text); }

bool FieldEditor::Insert(std::u32string_view Typed)
{
    if (bReadOnly)
        return false;
    const std::u32string Taken = InsertableText(Content, static_cast<size_t>(SelectionStart()), static_cast<size_t>(SelectionEnd()), Typed, Measured);
    if (Taken.empty())
        return false;
    RemoveSelection();
    Content.insert(static_cast<size_t>(nCursor), Taken);
    MoveTo(nCursor + static_cast<int>(Taken.size()), false);
    return true;
}

} // namespace win16
