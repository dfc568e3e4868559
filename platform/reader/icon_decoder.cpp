// icon_decoder.cpp: icon groups and their images out of a .res image: the best entry for 32 x 32, and its bits (1 to 32 per pixel, AND mask or alpha) as 32-bit pixels.
//
// Every read goes through ByteCursor; a size, offset or palette index that
// does not fit its record is refused, never followed.
#include "byte_cursor.h"
#include "resource_reader.h"

#include <cstdlib>

namespace win16 {

/* ---- Icons --------------------------------------------------------------- */

namespace {

const std::size_t GROUP_ICON_ENTRY_SIZE = 14;
const std::uint16_t GROUP_TYPE_ICON = 1;
const int WANTED_ICON_SIZE = 32;
/* The largest icon a group entry can describe (a size byte of 0). */
const int MAX_ICON_SIZE = 256;

struct GroupIconEntry {
    int Width = 0, Height = 0;
    int BitsPerPixel = 0;
    std::uint16_t IconOrdinal = 0;
};

int IconDimension(std::uint8_t Byte) { return Byte == 0 ? MAX_ICON_SIZE : Byte; }

/* The colour depth of an entry, from its bit count or else its colour count. */
int EntryBitsPerPixel(std::uint16_t BitCount, std::uint8_t ColourCount)
{
    if (BitCount != 0)
        return BitCount;
    if (ColourCount == 0)
        return 8;
    int Bits = 0;
    while ((1 << Bits) < ColourCount)
        ++Bits;
    return Bits;
}

std::optional<std::vector<GroupIconEntry>> ReadIconGroup(std::span<const std::uint8_t> Data)
{
    ByteCursor In(Data);
    const std::uint16_t Reserved = In.Word();
    const std::uint16_t Type = In.Word();
    const std::uint16_t Count = In.Word();
    if (In.Failed() || Reserved != 0 || Type != GROUP_TYPE_ICON || Count == 0 ||
        In.Remaining() < Count * GROUP_ICON_ENTRY_SIZE)
        return std::nullopt;
    std::vector<GroupIconEntry> Entries;
    for (std::uint16_t i = 0; i < Count; ++i) {
        GroupIconEntry Entry;
        Entry.Width = IconDimension(In.Byte());
        Entry.Height = IconDimension(In.Byte());
        const std::uint8_t ColourCount = In.Byte();
        In.Skip(1 + 2); /* reserved, planes */
        Entry.BitsPerPixel = EntryBitsPerPixel(In.Word(), ColourCount);
        In.Skip(4); /* bytes in the image: the image's own resource size is what counts */
        Entry.IconOrdinal = In.Word();
        Entries.push_back(Entry);
    }
    if (In.Failed())
        return std::nullopt;
    return Entries;
}

/* The nearest size to 32 x 32, then the most colours; the first of equals. */
const GroupIconEntry &BestEntry(const std::vector<GroupIconEntry> &Entries)
{
    auto Distance = [](const GroupIconEntry &Entry) {
        return std::abs(Entry.Width - WANTED_ICON_SIZE) + std::abs(Entry.Height - WANTED_ICON_SIZE);
    };
    const GroupIconEntry *Best = &Entries.front();
    for (const GroupIconEntry &Entry : Entries) {
        const int Nearer = Distance(*Best) - Distance(Entry);
        if (Nearer > 0 || (Nearer == 0 && Entry.BitsPerPixel > Best->BitsPerPixel))
            Best = &Entry;
    }
    return *Best;
}

const std::uint32_t BITMAPINFOHEADER_SIZE = 40;
const std::uint32_t BI_RGB = 0;

struct BitmapHeader {
    std::uint32_t Size = 0;
    std::int32_t Width = 0, Height = 0;
    std::uint16_t Planes = 0, BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
};

BitmapHeader ReadBitmapHeader(ByteCursor &In)
{
    BitmapHeader Header;
    Header.Size = In.Dword();
    Header.Width = static_cast<std::int32_t>(In.Dword());
    Header.Height = static_cast<std::int32_t>(In.Dword());
    Header.Planes = In.Word();
    Header.BitCount = In.Word();
    Header.Compression = In.Dword();
    In.Skip(4 + 4 + 4); /* image size, horizontal and vertical resolution */
    Header.ColoursUsed = In.Dword();
    In.Skip(4); /* important colours */
    return Header;
}

bool IsSupportedDepth(int Bits) { return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 24 || Bits == 32; }

/* Bytes in one bitmap row of that many pixels, padded to a DWORD. */
std::size_t RowStride(int Width, int BitsPerPixel)
{
    return (static_cast<std::size_t>(Width) * static_cast<std::size_t>(BitsPerPixel) + 31) / 32 * 4;
}

/* Colour-table entries are blue, green, red, unused. */
std::uint32_t RgbFromBgr(const std::uint8_t *Bgr)
{
    return static_cast<std::uint32_t>(Bgr[2]) << 16 | static_cast<std::uint32_t>(Bgr[1]) << 8 | Bgr[0];
}

bool MaskBitSet(std::span<const std::uint8_t> Row, int X) { return Row[X / 8] & (0x80 >> (X % 8)); }

/* The palette index of pixel X in a row of 1, 4 or 8 bits per pixel. */
unsigned PaletteIndex(std::span<const std::uint8_t> Row, int X, int BitsPerPixel)
{
    const std::size_t Bit = static_cast<std::size_t>(X) * static_cast<std::size_t>(BitsPerPixel);
    const unsigned Shift = 8 - BitsPerPixel - Bit % 8;
    return (Row[Bit / 8] >> Shift) & ((1u << BitsPerPixel) - 1);
}

/* Where the parts of one RT_ICON image lie: a BITMAPINFOHEADER with a
   doubled height, a colour table for palette depths, the colour bits and the
   AND mask, both bottom-up. */
struct IconBits {
    int Width = 0, Height = 0, BitsPerPixel = 0;
    std::span<const std::uint8_t> Palette, Colour, Mask;
    std::size_t ColourStride = 0, MaskStride = 0;

    std::span<const std::uint8_t> ColourRow(int Y) const { return StoredRow(Colour, ColourStride, Y); }
    std::span<const std::uint8_t> MaskRow(int Y) const { return StoredRow(Mask, MaskStride, Y); }

private:
    std::span<const std::uint8_t> StoredRow(std::span<const std::uint8_t> Rows, std::size_t Stride, int Y) const
    {
        return Rows.subspan(static_cast<std::size_t>(Height - 1 - Y) * Stride, Stride);
    }
};

bool IsUsableHeader(const BitmapHeader &Header)
{
    return Header.Size >= BITMAPINFOHEADER_SIZE && Header.Planes == 1 && IsSupportedDepth(Header.BitCount) &&
           Header.Compression == BI_RGB && Header.Width > 0 && Header.Width <= MAX_ICON_SIZE && Header.Height > 0 &&
           Header.Height % 2 == 0 && Header.Height / 2 <= MAX_ICON_SIZE;
}

/* A PNG image is refused here too: its signature, read as a header size, is
   far larger than any image. */
std::optional<IconBits> LocateIconBits(std::span<const std::uint8_t> Data)
{
    ByteCursor In(Data);
    const BitmapHeader Header = ReadBitmapHeader(In);
    if (In.Failed() || !IsUsableHeader(Header))
        return std::nullopt;
    IconBits Bits;
    Bits.Width = Header.Width;
    Bits.Height = Header.Height / 2;
    Bits.BitsPerPixel = Header.BitCount;

    /* Deeper images may carry a colour table too; it is skipped. */
    const std::uint32_t FullPalette = Bits.BitsPerPixel <= 8 ? 1u << Bits.BitsPerPixel : 0;
    if (Bits.BitsPerPixel <= 8 && Header.ColoursUsed > FullPalette)
        return std::nullopt;
    const std::uint32_t PaletteEntries = Header.ColoursUsed != 0 ? Header.ColoursUsed : FullPalette;

    In.Skip(Header.Size - BITMAPINFOHEADER_SIZE);
    if (In.Failed() || PaletteEntries > In.Remaining() / 4)
        return std::nullopt;
    Bits.Palette = In.Take(PaletteEntries * 4);
    Bits.ColourStride = RowStride(Bits.Width, Bits.BitsPerPixel);
    Bits.MaskStride = RowStride(Bits.Width, 1);
    Bits.Colour = In.Take(Bits.ColourStride * static_cast<std::size_t>(Bits.Height));
    Bits.Mask = In.Take(Bits.MaskStride * static_cast<std::size_t>(Bits.Height));
    if (In.Failed())
        return std::nullopt;
    return Bits;
}

/* The colour of pixel (X, Y) as 0xAARRGGBB; the alpha is 0 except in a 32-bit
   image. Nullopt for a palette index past the end of the colour table. */
std::optional<std::uint32_t> StoredColour(const IconBits &Bits, int X, int Y)
{
    const auto Row = Bits.ColourRow(Y);
    if (Bits.BitsPerPixel <= 8) {
        const std::size_t Entry = PaletteIndex(Row, X, Bits.BitsPerPixel) * std::size_t{4};
        if (Entry >= Bits.Palette.size())
            return std::nullopt;
        return RgbFromBgr(&Bits.Palette[Entry]);
    }
    const std::uint8_t *Bgr = &Row[static_cast<std::size_t>(X) * static_cast<std::size_t>(Bits.BitsPerPixel / 8)];
    const std::uint32_t Alpha = Bits.BitsPerPixel == 32 ? Bgr[3] : 0;
    return Alpha << 24 | RgbFromBgr(Bgr);
}

/* A 32-bit image with any alpha set is drawn by its alpha; any other image
   by its AND mask. */
bool UsesAlphaChannel(const IconBits &Bits)
{
    if (Bits.BitsPerPixel != 32)
        return false;
    for (std::size_t Alpha = 3; Alpha < Bits.Colour.size(); Alpha += 4)
        if (Bits.Colour[Alpha] != 0)
            return true;
    return false;
}

std::optional<IconPicture> DecodeIconImage(std::span<const std::uint8_t> Data)
{
    const auto Bits = LocateIconBits(Data);
    if (!Bits)
        return std::nullopt;
    const bool ByAlpha = UsesAlphaChannel(*Bits);
    IconPicture Picture;
    Picture.Width = Bits->Width;
    Picture.Height = Bits->Height;
    Picture.Pixels.reserve(static_cast<std::size_t>(Bits->Width) * static_cast<std::size_t>(Bits->Height));
    for (int Y = 0; Y < Bits->Height; ++Y) {
        for (int X = 0; X < Bits->Width; ++X) {
            const auto Colour = StoredColour(*Bits, X, Y);
            if (!Colour)
                return std::nullopt;
            if (ByAlpha)
                Picture.Pixels.push_back(*Colour);
            else
                Picture.Pixels.push_back(MaskBitSet(Bits->MaskRow(Y), X) ? 0 : (*Colour | 0xFF000000u));
        }
    }
    return Picture;
}

} // namespace

std::optional<IconPicture> LoadIconGroup(const ResourceImage &Image, const std::string &Name)
{
    const auto Entries = ReadIconGroup(Image.Find(RES_TYPE_GROUP_ICON, Name));
    if (!Entries)
        return std::nullopt;
    return DecodeIconImage(Image.Find(RES_TYPE_ICON, BestEntry(*Entries).IconOrdinal));
}

} // namespace win16
