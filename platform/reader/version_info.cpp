// version_info.cpp: decodes the string table of a version resource (VERSIONINFO), where a program names itself and its version; no Qt.
//
// A version resource is a tree of blocks, each a length, a value length, a
// type (0 binary, 1 text), a UTF-16 key and a value, then its children, every
// part starting on a DWORD: VS_VERSION_INFO holds StringFileInfo, which holds
// one string table per language, which holds the strings.
#include "byte_cursor.h"
#include "resource_reader.h"

#include <algorithm>

namespace win16 {

namespace {

const std::uint16_t BLOCK_TYPE_TEXT = 1;
/* Length, value length and type. */
const std::size_t BLOCK_HEADER_SIZE = 6;

std::size_t AlignedToDword(std::size_t Offset) { return (Offset + 3) / 4 * 4; }

struct VersionBlock {
    std::string Key;
    /* A text value, or the children of a block without a value. */
    std::string Text;
    std::span<const std::uint8_t> Children;
};

/* The block at the start of Bytes, and its length; nullopt when its length
   does not fit in Bytes or cannot hold its own header and key. */
std::optional<VersionBlock> ReadBlock(std::span<const std::uint8_t> Bytes, std::size_t &Length)
{
    ByteCursor Header(Bytes);
    Length = Header.Word();
    const std::uint16_t ValueLength = Header.Word();
    const std::uint16_t Type = Header.Word();
    if (Header.Failed() || Length < BLOCK_HEADER_SIZE || Length > Bytes.size())
        return std::nullopt;

    ByteCursor In(Bytes.first(Length));
    In.Skip(BLOCK_HEADER_SIZE);
    VersionBlock Block;
    Block.Key = In.Utf16String();
    In.AlignToDword();
    if (In.Failed())
        return std::nullopt;
    if (Type == BLOCK_TYPE_TEXT && ValueLength != 0) {
        /* Compilers count a text value in characters or in bytes; either way
           it is the zero-terminated string that follows, within the block. */
        Block.Text = In.Utf16String();
        if (In.Failed())
            return std::nullopt;
        return Block;
    }
    In.Skip(Type == BLOCK_TYPE_TEXT ? 0 : ValueLength);
    if (In.Failed())
        return std::nullopt;
    /* The children start on the next DWORD; a block may end before it. */
    const std::size_t ChildrenStart = std::min(AlignedToDword(In.Offset()), Length);
    Block.Children = Bytes.subspan(ChildrenStart, Length - ChildrenStart);
    return Block;
}

/* The children of a block, in order; nullopt when one of them is malformed. */
std::optional<std::vector<VersionBlock>> ReadChildren(std::span<const std::uint8_t> Children)
{
    std::vector<VersionBlock> Blocks;
    std::size_t Offset = 0;
    while (Offset < Children.size()) {
        std::size_t Length = 0;
        auto Block = ReadBlock(Children.subspan(Offset), Length);
        if (!Block)
            return std::nullopt;
        Blocks.push_back(std::move(*Block));
        Offset += AlignedToDword(Length);
    }
    return Blocks;
}

const VersionBlock *FindChild(const std::vector<VersionBlock> &Blocks, const char *lpKey)
{
    for (const VersionBlock &Block : Blocks)
        if (Block.Key == lpKey)
            return &Block;
    return nullptr;
}

} // namespace

std::optional<std::map<std::string, std::string>> ParseVersionStrings(std::span<const std::uint8_t> Data)
{
    std::size_t Length = 0;
    const auto Root = ReadBlock(Data, Length);
    if (!Root || Root->Key != "VS_VERSION_INFO")
        return std::nullopt;
    const auto Sections = ReadChildren(Root->Children);
    if (!Sections)
        return std::nullopt;
    std::map<std::string, std::string> Strings;
    const VersionBlock *lpStringFileInfo = FindChild(*Sections, "StringFileInfo");
    if (!lpStringFileInfo)
        return Strings;
    const auto Tables = ReadChildren(lpStringFileInfo->Children);
    if (!Tables)
        return std::nullopt;
    if (Tables->empty())
        return Strings;
    const auto Values = ReadChildren(Tables->front().Children);
    if (!Values)
        return std::nullopt;
    for (const VersionBlock &Value : *Values)
        Strings.emplace(Value.Key, Value.Text);
    return Strings;
}

} // namespace win16
