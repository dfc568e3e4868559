// byte_cursor.h: a bounds-checked reader of little-endian resource records, shared by the resource decoders; no Qt.
#ifndef WIN16_BYTE_CURSOR_H
#define WIN16_BYTE_CURSOR_H

#include "resource_reader.h"
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace win16 {

/* A forward reader over little-endian bytes. A read past the end yields zero
   and sets a sticky failure flag, so a decoder can read a whole record and
   check once; decoders still test Failed() before acting on a count. */
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> Bytes) : Bytes(Bytes) {}

    bool Failed() const { return HasFailed; }
    std::size_t Offset() const { return Position; }
    std::size_t Remaining() const { return HasFailed ? 0 : Bytes.size() - Position; }
    bool AtEnd() const { return Remaining() == 0; }

    std::uint8_t Byte()
    {
        auto Taken = Take(1);
        return Taken.empty() ? 0 : Taken[0];
    }

    std::uint16_t Word()
    {
        auto Taken = Take(2);
        return Taken.empty() ? 0 : static_cast<std::uint16_t>(Taken[0] | Taken[1] << 8);
    }

    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }

    std::uint32_t Dword()
    {
        auto Taken = Take(4);
        if (Taken.empty())
            return 0;
        return static_cast<std::uint32_t>(Taken[0]) | static_cast<std::uint32_t>(Taken[1]) << 8 |
               static_cast<std::uint32_t>(Taken[2]) << 16 | static_cast<std::uint32_t>(Taken[3]) << 24;
    }

    /* The next Count bytes, or an empty span (and failure) if there are fewer. */
    std::span<const std::uint8_t> Take(std::size_t Count)
    {
        if (Count > Remaining()) {
            HasFailed = true;
            return {};
        }
        auto Taken = Bytes.subspan(Position, Count);
        Position += Count;
        return Taken;
    }

    void Skip(std::size_t Count) { Take(Count); }

    /* Moves to the next multiple of four counted from the start of the bytes. */
    void AlignToDword() { Skip((4 - Position % 4) % 4); }

    /* A zero-terminated UTF-16LE string, converted to UTF-8; a lone
       surrogate becomes U+FFFD. */
    std::string Utf16String()
    {
        std::string Utf8;
        for (;;) {
            std::uint16_t Unit = Word();
            if (Unit == 0 || HasFailed)
                return HasFailed ? std::string() : Utf8;
            if (IsHighSurrogate(Unit) && IsLowSurrogate(PeekWord())) {
                std::uint16_t Low = Word();
                AppendUtf8(Utf8, 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00));
            } else if (IsHighSurrogate(Unit) || IsLowSurrogate(Unit)) {
                AppendUtf8(Utf8, REPLACEMENT_CHARACTER);
            } else {
                AppendUtf8(Utf8, Unit);
            }
        }
    }

    /* 0xFFFF and a WORD ordinal, or a zero-terminated UTF-16LE name (an
       empty name, a lone 0x0000, is "none"). */
    ResourceId NameOrOrdinal()
    {
        if (PeekWord() == 0xFFFF) {
            Skip(2);
            ResourceId Id;
            Id.IsOrdinal = true;
            Id.Ordinal = Word();
            return Id;
        }
        ResourceId Id;
        Id.Name = Utf16String();
        return Id;
    }

private:
    static bool IsHighSurrogate(std::uint16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
    static bool IsLowSurrogate(std::uint16_t Unit) { return Unit >= 0xDC00 && Unit <= 0xDFFF; }

    std::uint16_t PeekWord() const
    {
        if (Remaining() < 2)
            return 0;
        return static_cast<std::uint16_t>(Bytes[Position] | Bytes[Position + 1] << 8);
    }

    std::span<const std::uint8_t> Bytes;
    std::size_t Position = 0;
    bool HasFailed = false;
};

} // namespace win16

#endif
