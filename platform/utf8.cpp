// utf8.cpp: UTF-8 to and from code points, one implementation for the whole layer.
#include "utf8.h"

namespace win16 {

void AppendUtf8(std::string &Out, char32_t Code)
{
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | Code >> 6);
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | Code >> 12);
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | Code >> 18);
        Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view Text)
{
    std::string Out;
    for (char32_t Code : Text)
        AppendUtf8(Out, Code);
    return Out;
}

char32_t NextCodePoint(std::string_view Text, size_t &i)
{
    unsigned char Lead = static_cast<unsigned char>(Text[i++]);
    if (Lead < 0x80)
        return Lead;
    int nMore = Lead >= 0xF0 && Lead < 0xF5 ? 3 : Lead >= 0xE0 ? 2 : Lead >= 0xC2 && Lead < 0xE0 ? 1 : -1;
    if (nMore < 0 || Lead >= 0xF5)
        return REPLACEMENT_CHARACTER;
    char32_t Code = Lead & (0x3F >> nMore);
    for (int k = 0; k < nMore; ++k) {
        if (i >= Text.size() || (static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80)
            return REPLACEMENT_CHARACTER;
        Code = (Code << 6) | (static_cast<unsigned char>(Text[i++]) & 0x3F);
    }
    return Code;
}

std::u32string DecodeUtf8(std::string_view Text)
{
    std::u32string Out;
    for (size_t i = 0; i < Text.size();)
        Out += NextCodePoint(Text, i);
    return Out;
}

} // namespace win16
