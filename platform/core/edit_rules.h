// edit_rules.h: what a one-line edit field takes when text is typed or pasted into it; the backends measure, this decides.
//
// A field holds one line, shows every character it holds, and, without
// automatic horizontal scrolling, never holds more than its visible width,
// as a Windows edit control does: a paste keeps its first line, drops the
// characters the field cannot show (controls, zero-width and format
// characters, or whatever the backend cannot draw), and brings in only as
// much of the rest as fits. What the user sees is then what is read.
#ifndef WIN16_EDIT_RULES_H
#define WIN16_EDIT_RULES_H

#include <functional>
#include <string>
#include <string_view>

namespace win16 {

/* What a backend knows of a field: whether it can show a character, and
   whether a whole text would fit. */
struct FieldMeasure {
    std::function<bool(char32_t)> CanShow;
    std::function<bool(const std::u32string &)> Fits;
};

/* The part of Typed that goes in between Before and After: its first line,
   without the characters that cannot be shown, cut where the next
   character would no longer fit. Empty when nothing of it can go in. */
std::u32string InsertableText(std::u32string_view Before, std::u32string_view Typed, std::u32string_view After,
                              const FieldMeasure &Measure);

/* The characters that end the one line a field holds. */
bool IsLineBreak(char32_t Ch);

} // namespace win16

#endif
