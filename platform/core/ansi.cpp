// ansi.cpp: text between the program's code page (Windows-1252) and the UTF-8 that backends and resources use.
#include "ansi.h"

#include "utf8.h"

namespace win16 {

namespace {

/* Windows-1252 from 0x80 to 0x9F; the five unused codes stand for themselves. */
const char32_t Upper1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char CodePointToAnsi(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (Upper1252[k] == c)
            return static_cast<char>(0x80 + k);
    return '?';
}

} // namespace

std::string AnsiToUtf8(const char *lpText)
{
    std::string Out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(lpText ? lpText : ""); *p; ++p)
        AppendUtf8(Out, *p >= 0x80 && *p < 0xA0 ? Upper1252[*p - 0x80] : static_cast<char32_t>(*p));
    return Out;
}

std::string Utf8ToAnsi(const std::string &Utf8)
{
    std::string Out;
    for (size_t i = 0; i < Utf8.size();)
        Out += CodePointToAnsi(NextCodePoint(Utf8, i));
    return Out;
}

} // namespace win16
