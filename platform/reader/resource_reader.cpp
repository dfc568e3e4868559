// resource_reader.cpp: indexes a compiled .res image and decodes its dialog and menu templates; no Qt.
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
