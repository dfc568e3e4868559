/* edit_fields.h, Windows build: what the layer gives a dialog's edit fields on Windows, as it does on Linux; dialogs.cpp calls it for every dialog. */
/*
 * A number is never shown cut so that it reads as another: a read-only
 * line too wide for its field is drawn in smaller letters, down to half
 * their size; any field whose text is still too wide is drawn with an
 * ellipsis where it is cut, until it has the focus, when the edit control
 * shows it as always and its caret scrolls through all of it. The text
 * itself is never changed, so a screen reader reads it whole. A field that
 * does not scroll sideways takes no more typed or pasted characters than
 * it could ever show (Wine fits a long paste into such a field very
 * slowly); the program's own texts are never cut, not even by a key: while
 * such a field holds a text wider than itself (which the edit control
 * would cut from its end at the next key), the layer makes the edit, and
 * takes a key only when it leaves the text no wider or fitting, a paste
 * only when what the selection leaves fits. What an edit control does
 * besides is Windows' own.
 */
#ifndef VELMORA_WIN32_EDIT_FIELDS_H
#define VELMORA_WIN32_EDIT_FIELDS_H

#include <windows.h>

/* Takes over the drawing of every single-line edit field of hDlg. */
void FitEditFields(HWND hDlg);

#endif
