// keyboard.cpp: a US keyboard's characters and the keys that type them, and the letter of a key.
#include "keyboard.h"

namespace win16 {

namespace {

/* The punctuation keys of a US keyboard, unshifted and shifted, and the
   digit keys' shifted characters. */
struct PunctuationKey {
    char Plain, Shifted;
    WORD VirtualKey;
};

constexpr PunctuationKey PUNCTUATION[] = {
    {'`', '~', VK_OEM_3},      {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS}, {'[', '{', VK_OEM_4},
    {']', '}', VK_OEM_6},      {'\\', '|', VK_OEM_5},    {';', ':', VK_OEM_1},    {'\'', '"', VK_OEM_7},
    {',', '<', VK_OEM_COMMA},  {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},   {'1', '!', '1'},
    {'2', '@', '2'},           {'3', '#', '3'},          {'4', '$', '4'},         {'5', '%', '5'},
    {'6', '^', '6'},           {'7', '&', '7'},          {'8', '*', '8'},         {'9', '(', '9'},
    {'0', ')', '0'},
};

} // namespace

TypedKey KeyOfCharacter(char32_t Ch)
{
    if (Ch >= U'a' && Ch <= U'z')
        return {static_cast<WORD>(Ch - U'a' + 'A'), false};
    if (Ch >= U'A' && Ch <= U'Z')
        return {static_cast<WORD>(Ch), true};
    if (Ch == U' ')
        return {VK_SPACE, false};
    for (const PunctuationKey &Key : PUNCTUATION) {
        if (Ch == static_cast<char32_t>(Key.Plain))
            return {Key.VirtualKey, false};
        if (Ch == static_cast<char32_t>(Key.Shifted))
            return {Key.VirtualKey, true};
    }
    return {};
}

char32_t ChoosingLetterOfKey(WORD VirtualKey, char32_t Typed)
{
    if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
        return VirtualKey;
    return Typed >= U'a' && Typed <= U'z' ? Typed - U'a' + U'A' : Typed;
}

} // namespace win16
