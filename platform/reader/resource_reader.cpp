// resource_reader.cpp: indexes a compiled .res image and decodes its dialog, menu and icon resources; no Qt.
//
// Every read goes through ByteCursor, which checks each access against the
// bytes it was given: a record that runs short marks the cursor as failed and
// the decoder reports "nothing there" instead of reading past the end.
#include "resource_reader.h"
#include "byte_cursor.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace win16 {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNameIgnoringAsciiCase(const std::string &A, const std::string &B)
{
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

/* "#123" names the numbered resource 123; nullopt for any other name. */
std::optional<std::uint16_t> OrdinalFromName(const std::string &Name)
{
    if (Name.size() < 2 || Name.size() > 6 || Name[0] != '#')
        return std::nullopt;
    unsigned long Value = 0;
    for (std::size_t i = 1; i < Name.size(); ++i) {
        if (Name[i] < '0' || Name[i] > '9')
            return std::nullopt;
        Value = Value * 10 + static_cast<unsigned long>(Name[i] - '0');
    }
    if (Value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(Value);
}

} // namespace

/* ---- The .res image ------------------------------------------------------ */

namespace {

/* DataVersion, MemoryFlags, LanguageId, Version, Characteristics. */
const std::size_t RES_HEADER_TAIL_SIZE = 16;
/* DataSize and HeaderSize. */
const std::size_t RES_HEADER_SIZES_SIZE = 8;

struct RawEntry {
    ResourceId Type;
    ResourceId Name;
    std::span<const std::uint8_t> Data;
};

/* Reads the entry at the cursor and leaves the cursor at the next entry
   (its data padded to a DWORD); nullopt when any part of it is out of bounds
   or its header is too small for its own fields. */
std::optional<RawEntry> ReadEntry(std::span<const std::uint8_t> Bytes, ByteCursor &In)
{
    const std::size_t Start = In.Offset();
    const std::uint32_t DataSize = In.Dword();
    const std::uint32_t HeaderSize = In.Dword();
    if (In.Failed() || HeaderSize < RES_HEADER_SIZES_SIZE || HeaderSize > In.Remaining() + RES_HEADER_SIZES_SIZE)
        return std::nullopt;

    ByteCursor Header(Bytes.subspan(Start, HeaderSize));
    Header.Skip(RES_HEADER_SIZES_SIZE);
    RawEntry Entry;
    Entry.Type = Header.NameOrOrdinal();
    Entry.Name = Header.NameOrOrdinal();
    Header.AlignToDword();
    Header.Skip(RES_HEADER_TAIL_SIZE);
    if (Header.Failed())
        return std::nullopt;

    In.Skip(HeaderSize - RES_HEADER_SIZES_SIZE);
    Entry.Data = In.Take(DataSize);
    In.AlignToDword();
    if (In.Failed())
        return std::nullopt;
    return Entry;
}

} // namespace

std::optional<ResourceImage> ResourceImage::Parse(std::span<const std::uint8_t> Bytes)
{
    ResourceImage Image;
    ByteCursor In(Bytes);
    while (!In.AtEnd()) {
        auto Entry = ReadEntry(Bytes, In);
        if (!Entry)
            return std::nullopt;
        /* The leading empty entry has type 0; types by name are never looked up. */
        if (!Entry->Type.IsOrdinal || Entry->Type.Ordinal == 0)
            continue;
        Image.Entries.push_back({Entry->Type.Ordinal, std::move(Entry->Name), Entry->Data});
    }
    return Image;
}

std::span<const std::uint8_t> ResourceImage::Find(std::uint16_t Type, const std::string &Name) const
{
    if (auto Ordinal = OrdinalFromName(Name))
        return Find(Type, *Ordinal);
    if (Name.empty())
        return {};
    for (const Entry &Each : Entries)
        if (Each.Type == Type && !Each.Name.IsOrdinal && SameNameIgnoringAsciiCase(Each.Name.Name, Name))
            return Each.Data;
    return {};
}

std::span<const std::uint8_t> ResourceImage::Find(std::uint16_t Type, std::uint16_t Ordinal) const
{
    for (const Entry &Each : Entries)
        if (Each.Type == Type && Each.Name.IsOrdinal && Each.Name.Ordinal == Ordinal)
            return Each.Data;
    return {};
}

std::vector<ResourceId> ResourceImage::Names(std::uint16_t Type) const
{
    std::vector<ResourceId> Found;
    for (const Entry &Each : Entries)
        if (Each.Type == Type)
            Found.push_back(Each.Name);
    return Found;
}

/* ---- Dialog templates ---------------------------------------------------- */

namespace {

const std::uint32_t DS_SETFONT_BIT = 0x0040;

/* Item templates name the predefined classes either way; the layer sees numbers. */
ResourceId PredefinedClassAsOrdinal(ResourceId Class)
{
    static const struct {
        const char *Name;
        std::uint16_t Ordinal;
    } Predefined[] = {
        {"Button", CLASS_BUTTON},     {"Edit", CLASS_EDIT},           {"Static", CLASS_STATIC},
        {"ListBox", CLASS_LISTBOX},   {"ScrollBar", CLASS_SCROLLBAR}, {"ComboBox", CLASS_COMBOBOX},
    };
    if (Class.IsOrdinal)
        return Class;
    for (const auto &Each : Predefined) {
        if (SameNameIgnoringAsciiCase(Class.Name, Each.Name)) {
            ResourceId Ordinal;
            Ordinal.IsOrdinal = true;
            Ordinal.Ordinal = Each.Ordinal;
            return Ordinal;
        }
    }
    return Class;
}

DialogItemTemplate ReadDialogItem(ByteCursor &In)
{
    DialogItemTemplate Item;
    In.AlignToDword();
    Item.Style = In.Dword();
    Item.ExStyle = In.Dword();
    Item.X = In.Short();
    Item.Y = In.Short();
    Item.Cx = In.Short();
    Item.Cy = In.Short();
    Item.Id = In.Word();
    Item.Class = PredefinedClassAsOrdinal(In.NameOrOrdinal());
    Item.Text = In.NameOrOrdinal();
    auto CreationData = In.Take(In.Word());
    Item.CreationData.assign(CreationData.begin(), CreationData.end());
    return Item;
}

/* An extended template (DIALOGEX) starts with version 1 and signature 0xFFFF. */
bool IsExtendedDialogTemplate(std::span<const std::uint8_t> Data)
{
    return Data.size() >= 4 && Data[0] == 1 && Data[1] == 0 && Data[2] == 0xFF && Data[3] == 0xFF;
}

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> Data)
{
    if (IsExtendedDialogTemplate(Data))
        return std::nullopt;
    ByteCursor In(Data);
    DialogTemplate Dialog;
    Dialog.Style = In.Dword();
    Dialog.ExStyle = In.Dword();
    const std::uint16_t ItemCount = In.Word();
    Dialog.X = In.Short();
    Dialog.Y = In.Short();
    Dialog.Cx = In.Short();
    Dialog.Cy = In.Short();
    Dialog.Menu = In.NameOrOrdinal();
    Dialog.Class = In.NameOrOrdinal();
    Dialog.Title = In.Utf16String();
    if (Dialog.Style & DS_SETFONT_BIT) {
        Dialog.HasFont = true;
        Dialog.PointSize = In.Word();
        Dialog.FontName = In.Utf16String();
    }
    for (std::uint16_t i = 0; i < ItemCount && !In.Failed(); ++i)
        Dialog.Items.push_back(ReadDialogItem(In));
    if (In.Failed())
        return std::nullopt;
    return Dialog;
}

/* ---- Menu templates ------------------------------------------------------ */

namespace {

const std::uint16_t MENU_FLAG_END = 0x0080;
/* Deeper than any menu a person would use, shallow enough for any stack. */
const int MAX_MENU_DEPTH = 16;

/* Reads one level of items up to and including the one with the end mark. */
bool ReadMenuLevel(ByteCursor &In, int Depth, std::vector<MenuItemTemplate> &Items)
{
    if (Depth > MAX_MENU_DEPTH)
        return false;
    for (;;) {
        MenuItemTemplate Item;
        const std::uint16_t Flags = In.Word();
        Item.Flags = Flags & ~MENU_FLAG_END;
        if (!(Flags & MENU_FLAG_POPUP))
            Item.Id = In.Word();
        Item.Text = In.Utf16String();
        if (In.Failed())
            return false;
        if (Flags & MENU_FLAG_POPUP) {
            if (!ReadMenuLevel(In, Depth + 1, Item.Children))
                return false;
        } else if (Item.Id == 0 && Item.Text.empty()) {
            /* The template writes a separator as an empty command 0. */
            Item.Flags |= MENU_FLAG_SEPARATOR;
        }
        Items.push_back(std::move(Item));
        if (Flags & MENU_FLAG_END)
            return true;
    }
}

} // namespace

std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(std::span<const std::uint8_t> Data)
{
    ByteCursor In(Data);
    const std::uint16_t Version = In.Word();
    const std::uint16_t HeaderSize = In.Word();
    In.Skip(HeaderSize);
    if (In.Failed() || Version != 0)
        return std::nullopt;
    std::vector<MenuItemTemplate> Items;
    if (!ReadMenuLevel(In, 1, Items))
        return std::nullopt;
    return Items;
}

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

/* ---- The program's own resources ----------------------------------------- */

/* Defined by the source that win16_add_resources() generates from the
   program's .res image, or else by the empty weak defaults in
   program_resources_default.cpp. */
extern "C" {
extern const std::uint8_t win16_resource_image[];
extern const std::size_t win16_resource_image_size;
}

namespace win16 {

std::span<const std::uint8_t> ProgramResources()
{
    return {win16_resource_image, win16_resource_image_size};
}

} // namespace win16
