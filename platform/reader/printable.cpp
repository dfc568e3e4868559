// printable.cpp: the escapes that keep quoted text from driving the terminal.
#include "printable.h"

#include "utf8.h"

#include <cstdio>

namespace win16 {

namespace {

bool IsControl(char32_t Code) { return Code < 0x20 || (Code >= 0x7F && Code <= 0x9F); }

void AppendEscaped(std::string &Out, std::string_view Bytes)
{
    // The byte is unsigned so that 0x9B prints as \x9B; a sign-extended char would print eight
    // digits and be cut short by the buffer.
    for (unsigned char Byte : Bytes) {
        char szEscape[5];
        std::snprintf(szEscape, sizeof szEscape, "\\x%02X", Byte);
        Out += szEscape;
    }
}

} // namespace

std::string Printable(std::string_view Text)
{
    std::string Out;
    for (size_t i = 0; i < Text.size();) {
        const size_t nStart = i;
        const char32_t Code = NextCodePoint(Text, i);
        const std::string_view Bytes = Text.substr(nStart, i - nStart);
        // A U+FFFD really present in the text is spelled EF BF BD and passes through; the same
        // code from other bytes means decoding failed, so those bytes are escaped.
        const bool bIllFormed = Code == REPLACEMENT_CHARACTER && Bytes != "\xEF\xBF\xBD";
        if (Code == U'\\')
            Out += "\\\\";
        else if (bIllFormed || IsControl(Code))
            AppendEscaped(Out, Bytes);
        else
            Out += Bytes;
    }
    return Out;
}

} // namespace win16
