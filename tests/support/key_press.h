/* key_press.h: a key with its modifiers, for tables of key sequences that every driver plays, the layer's and Windows'. */
/* Plain data over WORD and the VK_ codes: include win16.h, or <windows.h> on Windows, first. */
#ifndef KEY_PRESS_H
#define KEY_PRESS_H

enum Modifier : unsigned { NO_MODIFIER = 0, SHIFT = 1, CONTROL = 2, ALT = 4 };

struct KeyPress {
    WORD wKey;
    unsigned Modifiers = NO_MODIFIER;
};

#endif
