// edit_rules.h: what a one-line edit field takes when text is typed or pasted into it, decided once for every backend; the backend only measures.
//
// A field holds one line, shows every character it holds, each with a
// width of its own, and, without automatic horizontal scrolling, never
// holds more than its visible width, as a Windows edit control does: a
// paste keeps its first line, drops the characters no field takes
// (FieldTakes) or that the backend cannot draw, and brings in only as much
// of the rest as fits. A change that leaves the text no wider than it was
// is always taken, so that a longer text the program wrote stays whole and
// can still be shortened. What the user sees is then what is read.
//
// The decision takes time linear in the length of what is typed: a
// character's advance is measured once and added up, and the whole line is
// measured again only near the edge, where kerning could tip it.
#ifndef WIN16_EDIT_RULES_H
#define WIN16_EDIT_RULES_H

#include <functional>
#include <string>
#include <string_view>

namespace win16 {

/* What a backend knows of a field. */
struct FieldMeasure {
    /* The width of a text in the backend's units. */
    std::function<int(std::u32string_view)> Width;
    /* The widest typing may make the text; -1: no limit (the field scrolls). */
    int nLimit = -1;
    /* A character this backend cannot draw as the field needs, beyond those
       no field takes (empty: it draws them all). */
    std::function<bool(char32_t)> CannotDraw;
};

/* Whether any field takes the character: no control or format character,
   no mark without a width of its own (combining marks, variation
   selectors, joiners, tags), no surrogate, unassigned code point or line or
   paragraph separator, nothing a renderer ignores. */
bool FieldTakes(char32_t Ch);

/* The characters that end the one line a field holds. */
bool IsLineBreak(char32_t Ch);

/* What goes in when Typed replaces the part of Text from nStart to nEnd:
   its first line, without the characters the field does not take, cut
   where the next character would make the text wider than the limit (or
   than Text, when that is wider). Empty when nothing of it goes in. */
std::u32string InsertableText(std::u32string_view Text, std::size_t nStart, std::size_t nEnd, std::u32string_view Typed,
                              const FieldMeasure &Measure);

} // namespace win16

#endif
