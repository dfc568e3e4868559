/* screen_text.h: what the screen shows of another program's edit field, read from its pixels and from the field's own answers. */
#ifndef SCREEN_TEXT_H
#define SCREEN_TEXT_H

#include <windows.h>

/* The field's text is drawn ending in an ellipsis: the last three marks
   drawn in it are dots on the line's foot. A text cut in the middle of a
   digit or a letter, or shown whole, ends in a mark as tall as the line. */
bool ShowsEllipsisAtEnd(HWND hEdit);
/* Every character of the field's text is drawn inside its text rectangle,
   as the field says: its first, and its last with its right edge. */
bool ShowsWhole(HWND hEdit);
/* The last character is drawn inside the text rectangle: the field shows
   the end of its text, scrolled or not. */
bool ShowsEnd(HWND hEdit);

#endif
