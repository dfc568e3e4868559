// utf8.cpp: UTF-8 to and from code points, and UTF-16 to them, one implementation for the whole layer.
#include "utf8.h"

namespace win16 {

void AppendUtf8(std::string &Out, char32_t Code)
{
    /* A surrogate or a value past U+10FFFF is no character; it is written
       as U+FFFD, so that nothing ill-formed ever leaves the layer. */
    if ((Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
        Code = REPLACEMENT_CHARACTER;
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

namespace {

/* The well-formed sequences: after each lead byte, how many bytes follow
   and the range of the first of them (the others are 80..BF). Narrower
   first ranges leave out overlong forms (E0, F0), surrogates (ED) and
   values past U+10FFFF (F4). */
struct Sequence {
    int nMore;
    unsigned char First, Last;
};

Sequence SequenceAfter(unsigned char Lead)
{
    if (Lead >= 0xC2 && Lead <= 0xDF)
        return {1, 0x80, 0xBF};
    if (Lead == 0xE0)
        return {2, 0xA0, 0xBF};
    if (Lead == 0xED)
        return {2, 0x80, 0x9F};
    if (Lead >= 0xE1 && Lead <= 0xEF)
        return {2, 0x80, 0xBF};
    if (Lead == 0xF0)
        return {3, 0x90, 0xBF};
    if (Lead >= 0xF1 && Lead <= 0xF3)
        return {3, 0x80, 0xBF};
    if (Lead == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

} // namespace

/* An ill-formed sequence gives one U+FFFD for its longest start that could
   still have become a character (its maximal subpart), and decoding goes on
   at the byte that broke it. */
char32_t NextCodePoint(std::string_view Text, size_t &i)
{
    const unsigned char Lead = static_cast<unsigned char>(Text[i++]);
    if (Lead < 0x80)
        return Lead;
    Sequence Rest = SequenceAfter(Lead);
    if (Rest.nMore < 0)
        return REPLACEMENT_CHARACTER;
    char32_t Code = Lead & (0x3F >> Rest.nMore);
    for (int k = 0; k < Rest.nMore; ++k) {
        if (i >= Text.size())
            return REPLACEMENT_CHARACTER;
        const unsigned char Next = static_cast<unsigned char>(Text[i]);
        if (Next < Rest.First || Next > Rest.Last)
            return REPLACEMENT_CHARACTER;
        Code = (Code << 6) | (Next & 0x3F);
        ++i;
        Rest.First = 0x80;
        Rest.Last = 0xBF;
    }
    return Code;
}

int SequenceLength(unsigned char Lead) { return Lead < 0x80 ? 1 : SequenceAfter(Lead).nMore + 1; }

std::u32string DecodeUtf8(std::string_view Text)
{
    std::u32string Out;
    for (size_t i = 0; i < Text.size();)
        Out += NextCodePoint(Text, i);
    return Out;
}

std::u32string DecodeUtf16(std::u16string_view Text)
{
    auto IsHigh = [](char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; };
    auto IsLow = [](char16_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; };
    std::u32string Out;
    Out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char16_t Unit = Text[i];
        if (IsHigh(Unit) && i + 1 < Text.size() && IsLow(Text[i + 1])) {
            Out += static_cast<char32_t>(0x10000 + ((Unit - 0xD800) << 10) + (Text[i + 1] - 0xDC00));
            ++i;
        } else
            Out += Unit;
    }
    return Out;
}

} // namespace win16
