// utf8.h: UTF-8 to and from code points, and UTF-16 to them, for the layer's texts (resources, backends, the ANSI code page).
#ifndef WIN16_UTF8_H
#define WIN16_UTF8_H

#include <string>
#include <string_view>

namespace win16 {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/* A surrogate or a value past U+10FFFF is written as U+FFFD. */
void AppendUtf8(std::string &Out, char32_t Code);
std::string EncodeUtf8(std::u32string_view Text);

/* The code point at Text[i], moving i past it. An ill-formed sequence (a
   stray byte, an overlong form, a surrogate, a value past U+10FFFF, a
   cut-off sequence) gives one U+FFFD for each maximal subpart, as the
   Unicode standard recommends, and i stops at the byte that broke it. */
char32_t NextCodePoint(std::string_view Text, size_t &i);
/* How many bytes the character a lead byte starts takes when well formed
   (1 to 4); 0 for a byte that starts none (a continuation byte, C0, C1,
   F5 to FF). */
int SequenceLength(unsigned char Lead);
std::u32string DecodeUtf8(std::string_view Text);

/* The code points of UTF-16 text, as a toolkit or a page holds it; a lone
   surrogate is kept as itself (a code point from D800 to DFFF), so that a
   rule can see it and refuse it rather than take a stand-in. */
std::u32string DecodeUtf16(std::u16string_view Text);

} // namespace win16

#endif
