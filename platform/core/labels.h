// labels.h: what a label, menu item or button text means besides its words: the text shown without its '&' marks, the letter that chooses it, and which menu items are separators or can be chosen.
//
// One rule for every backend: a backend draws the shown text and matches
// keys against the letter, and decides neither.
#ifndef WIN16_LABELS_H
#define WIN16_LABELS_H

#include "resource_reader.h"

#include <string>
#include <string_view>

namespace win16 {

/* '&' marks the next character as the mnemonic and is not shown; "&&"
   shows one '&'. */
std::u32string WithoutMnemonics(std::u32string_view Text);
std::string WithoutMnemonics(std::string_view Utf8);

/* The letter that chooses an item from the keyboard, upper case: its
   mnemonic when it has one, else its first character (Velmora's menus
   have none, so their first letters serve); 0 for an empty text. */
char32_t ChoosingLetter(std::string_view Utf8);

/* The text with its choosing letter marked by '&', for a toolkit that
   matches keys only against a mark: unchanged when it has one. */
std::string WithChoosingLetterMarked(std::string_view Utf8);

/* A separator: marked so, or an empty command numbered 0. */
bool IsMenuSeparator(const MenuItemTemplate &Item);
/* What the keyboard and mouse may choose: no separator, nothing greyed. */
bool IsMenuChoosable(const MenuItemTemplate &Item);

} // namespace win16

#endif
