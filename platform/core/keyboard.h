// keyboard.h: the keyboard as the layer reads typed text, one table for every backend: the key a US keyboard types a character with, and the letter a key stands for when choosing by letter.
//
// A terminal reports characters, and a page often only the text an
// on-screen keyboard or a composition typed; both are turned into the key
// messages a keyboard would have sent, by this table. A window's toolkit
// reports keys itself and needs no table.
#ifndef WIN16_KEYBOARD_H
#define WIN16_KEYBOARD_H

#include "win16.h"

namespace win16 {

struct TypedKey {
    WORD VirtualKey = 0; /* 0: no key of a US keyboard types it */
    bool bShift = false;
};

/* The key, and whether Shift is held, that types Ch on a US keyboard. */
TypedKey KeyOfCharacter(char32_t Ch);

/* The letter a key stands for when a menu item or a button is chosen by
   letter, upper case: a letter or digit key's own, else the one character
   it typed (Typed, 0 for none), ASCII letters made upper case. */
char32_t ChoosingLetterOfKey(WORD VirtualKey, char32_t Typed);

} // namespace win16

#endif
