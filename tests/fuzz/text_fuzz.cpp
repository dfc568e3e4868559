// text_fuzz.cpp: arbitrary bytes through the layer's UTF-8 and Windows-1252 conversions; what comes out is always well formed and round-trips.
#include "ansi.h"
#include "utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Fail(const char *lpWhat)
{
    std::fprintf(stderr, "%s\n", lpWhat);
    std::abort();
}

bool IsCharacter(char32_t Ch) { return Ch <= 0x10FFFF && !(Ch >= 0xD800 && Ch <= 0xDFFF); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *lpData, std::size_t nSize)
{
    const std::string Bytes(reinterpret_cast<const char *>(lpData), nSize);

    /* Decoding: characters only, at most one per byte, and text without a
       replacement character is the very bytes encoded again. */
    const std::u32string Decoded = win16::DecodeUtf8(Bytes);
    if (Decoded.size() > Bytes.size())
        Fail("more characters than bytes");
    bool bReplaced = false;
    for (char32_t Ch : Decoded) {
        if (!IsCharacter(Ch))
            Fail("a decoded value is no character");
        bReplaced = bReplaced || Ch == win16::REPLACEMENT_CHARACTER;
    }
    const std::string Encoded = win16::EncodeUtf8(Decoded);
    if (win16::DecodeUtf8(Encoded) != Decoded)
        Fail("encoding what was decoded does not decode the same");
    if (!bReplaced && Encoded != Bytes)
        Fail("well-formed text does not round-trip");

    /* The code page: a character for each byte, and back to the same bytes. */
    const std::string Ansi = Bytes.substr(0, Bytes.find('\0'));
    const std::string Utf8 = win16::AnsiToUtf8(Ansi.c_str());
    if (win16::DecodeUtf8(Utf8).size() != Ansi.size() || win16::EncodeUtf8(win16::DecodeUtf8(Utf8)) != Utf8)
        Fail("the code page gives ill-formed text");
    if (win16::Utf8ToAnsi(Utf8) != Ansi)
        Fail("the code page does not round-trip");
    if (win16::Utf8ToAnsi(Bytes).size() != Decoded.size())
        Fail("one code-page byte per character");
    return 0;
}
