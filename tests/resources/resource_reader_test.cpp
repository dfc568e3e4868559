// resource_reader_test.cpp: the .res reader on hand-built records: lookup, dialog, menu, icon and version decoding, and malformed input.
#include "resource_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace {

using Data = std::vector<std::uint8_t>;

/* Little-endian records written field by field, the way the resource
   compiler lays them out. */
class Bytes {
public:
    Bytes &Byte(std::uint8_t Value)
    {
        Out.push_back(Value);
        return *this;
    }
    Bytes &Word(std::uint16_t Value) { return Byte(Value & 0xFF).Byte(Value >> 8); }
    Bytes &Dword(std::uint32_t Value) { return Word(Value & 0xFFFF).Word(Value >> 16); }
    /* A zero-terminated UTF-16LE string. */
    Bytes &Text(std::u16string_view Text)
    {
        for (char16_t Unit : Text)
            Word(Unit);
        return Word(0);
    }
    Bytes &Ordinal(std::uint16_t Value) { return Word(0xFFFF).Word(Value); }
    Bytes &Append(const Data &More)
    {
        Out.insert(Out.end(), More.begin(), More.end());
        return *this;
    }
    Bytes &AlignToDword()
    {
        while (Out.size() % 4 != 0)
            Byte(0);
        return *this;
    }
    Data Out;
};

void PatchWord(Data &Bytes, std::size_t Offset, std::uint16_t Value)
{
    Bytes.at(Offset) = Value & 0xFF;
    Bytes.at(Offset + 1) = Value >> 8;
}

void PatchDword(Data &Bytes, std::size_t Offset, std::uint32_t Value)
{
    PatchWord(Bytes, Offset, Value & 0xFFFF);
    PatchWord(Bytes, Offset + 2, Value >> 16);
}

Data Prefix(const Data &Bytes, std::size_t Length) { return Data(Bytes.begin(), Bytes.begin() + Length); }

Data AsData(std::span<const std::uint8_t> Span) { return Data(Span.begin(), Span.end()); }

/* ---- .res images ---------------------------------------------------------- */

using ResName = std::variant<std::uint16_t, std::u16string>;

struct ResEntry {
    ResName Type;
    ResName Name;
    Data Bytes;
};

void WriteName(Bytes &Out, const ResName &Name)
{
    if (std::holds_alternative<std::uint16_t>(Name))
        Out.Ordinal(std::get<std::uint16_t>(Name));
    else
        Out.Text(std::get<std::u16string>(Name));
}

void WriteEntry(Bytes &Out, const ResEntry &Entry)
{
    Bytes Header;
    WriteName(Header, Entry.Type);
    WriteName(Header, Entry.Name);
    Header.AlignToDword();
    Header.Dword(0).Word(0x1030).Word(0x0409).Dword(0).Dword(0);
    Out.Dword(static_cast<std::uint32_t>(Entry.Bytes.size()))
        .Dword(static_cast<std::uint32_t>(8 + Header.Out.size()))
        .Append(Header.Out)
        .Append(Entry.Bytes)
        .AlignToDword();
}

/* A .res image as llvm-rc writes one: an empty entry, then the resources. */
Data ResFile(const std::vector<ResEntry> &Entries)
{
    Bytes Out;
    WriteEntry(Out, {std::uint16_t{0}, std::uint16_t{0}, {}});
    for (const ResEntry &Entry : Entries)
        WriteEntry(Out, Entry);
    return Out.Out;
}

const std::uint16_t RES_TYPE_ACCELERATOR = 9;

std::vector<ResEntry> LookupEntries()
{
    return {
        {win16::RES_TYPE_DIALOG, u"MAIN", {1}},
        {win16::RES_TYPE_DIALOG, std::uint16_t{7}, {2}},
        /* Three UTF-16 units pad the header; three data bytes pad the entry. */
        {win16::RES_TYPE_DIALOG, u"AB", {6, 6, 6}},
        {win16::RES_TYPE_MENU, u"MAIN", {3, 3}},
        {u"MYTYPE", u"MAIN", {4}},
        {win16::RES_TYPE_ICON, std::uint16_t{123}, {5}},
    };
}

struct LookupCase {
    std::uint16_t Type;
    std::string Name;
    Data Expected; /* empty: not found */
};

TEST(ResourceImage, FindsResourcesByTypeAndNameOrNumber)
{
    const Data File = ResFile(LookupEntries());
    const auto Image = win16::ResourceImage::Parse(File);
    ASSERT_TRUE(Image);
    const LookupCase Cases[] = {
        {win16::RES_TYPE_DIALOG, "MAIN", {1}},
        {win16::RES_TYPE_DIALOG, "main", {1}},
        {win16::RES_TYPE_DIALOG, "mAiN", {1}},
        {win16::RES_TYPE_MENU, "Main", {3, 3}},
        {win16::RES_TYPE_DIALOG, "ab", {6, 6, 6}},
        {win16::RES_TYPE_DIALOG, "#7", {2}},
        {win16::RES_TYPE_DIALOG, "#007", {2}},
        {win16::RES_TYPE_ICON, "#123", {5}},
        {win16::RES_TYPE_DIALOG, "7", {}},      /* a name, not a number */
        {win16::RES_TYPE_DIALOG, "#8", {}},
        {win16::RES_TYPE_DIALOG, "#123", {}},   /* that number is an icon */
        {win16::RES_TYPE_ICON, "#65659", {}},   /* past the largest number */
        {win16::RES_TYPE_DIALOG, "#", {}},
        {win16::RES_TYPE_DIALOG, "", {}},
        {win16::RES_TYPE_DIALOG, "MAIN2", {}},
        {win16::RES_TYPE_DIALOG, "MAI", {}},
        {win16::RES_TYPE_MENU, "AB", {}},
    };
    for (const LookupCase &Case : Cases) {
        SCOPED_TRACE("type " + std::to_string(Case.Type) + " name \"" + Case.Name + "\"");
        EXPECT_EQ(AsData(Image->Find(Case.Type, Case.Name)), Case.Expected);
    }
    EXPECT_EQ(AsData(Image->Find(win16::RES_TYPE_DIALOG, std::uint16_t{7})), Data{2});
    EXPECT_EQ(AsData(Image->Find(win16::RES_TYPE_ICON, std::uint16_t{123})), Data{5});
    EXPECT_TRUE(Image->Find(win16::RES_TYPE_MENU, std::uint16_t{7}).empty());
}

TEST(ResourceImage, ListsTheNamesOfOneTypeInImageOrder)
{
    const Data File = ResFile(LookupEntries());
    const auto Image = win16::ResourceImage::Parse(File);
    ASSERT_TRUE(Image);
    const auto Dialogs = Image->Names(win16::RES_TYPE_DIALOG);
    ASSERT_EQ(Dialogs.size(), 3u);
    EXPECT_FALSE(Dialogs[0].IsOrdinal);
    EXPECT_EQ(Dialogs[0].Name, "MAIN");
    EXPECT_TRUE(Dialogs[1].IsOrdinal);
    EXPECT_EQ(Dialogs[1].Ordinal, 7);
    EXPECT_EQ(Dialogs[2].Name, "AB");
    EXPECT_TRUE(Image->Names(RES_TYPE_ACCELERATOR).empty());
}

TEST(ResourceImage, AnEmptyImageHoldsNothing)
{
    const auto Image = win16::ResourceImage::Parse({});
    ASSERT_TRUE(Image);
    EXPECT_TRUE(Image->Find(win16::RES_TYPE_DIALOG, "MAIN").empty());
    EXPECT_TRUE(Image->Names(win16::RES_TYPE_DIALOG).empty());
}

/* Only a cut that falls between whole (padded) entries leaves an image;
   it then holds exactly the entries before the cut. */
TEST(ResourceImage, EveryTruncationIsRefusedOrEndsBetweenEntries)
{
    const auto Entries = LookupEntries();
    const Data File = ResFile(Entries);
    std::vector<std::size_t> Boundaries = {0};
    for (std::size_t Count = 0; Count <= Entries.size(); ++Count)
        Boundaries.push_back(ResFile({Entries.begin(), Entries.begin() + static_cast<std::ptrdiff_t>(Count)}).size());
    ASSERT_EQ(Boundaries.back(), File.size());

    for (std::size_t Length = 0; Length < File.size(); ++Length) {
        SCOPED_TRACE("first " + std::to_string(Length) + " bytes");
        const Data Cut = Prefix(File, Length);
        const auto Image = win16::ResourceImage::Parse(Cut);
        const bool AtBoundary = std::find(Boundaries.begin(), Boundaries.end(), Length) != Boundaries.end();
        EXPECT_EQ(Image.has_value(), AtBoundary);
        if (Image && Length < Boundaries.back()) {
            EXPECT_TRUE(Image->Find(win16::RES_TYPE_ICON, "#123").empty());
        }
    }
}

TEST(ResourceImage, RefusesSizesThatDoNotFit)
{
    const Data Good = ResFile({{win16::RES_TYPE_DIALOG, std::uint16_t{1}, {1, 2, 3, 4}}});
    ASSERT_TRUE(win16::ResourceImage::Parse(Good));
    /* The entry after the leading empty one starts at 32: DataSize, then HeaderSize (32). */
    const std::size_t DataSizeAt = 32, HeaderSizeAt = 36;
    const struct {
        const char *What;
        std::size_t Offset;
        std::uint32_t Value;
    } Cases[] = {
        {"data past the end", DataSizeAt, 5},
        {"data size near 4 GiB", DataSizeAt, 0xFFFFFFFF},
        {"header past the end", HeaderSizeAt, 64},
        {"header size near 4 GiB", HeaderSizeAt, 0xFFFFFFFF},
        {"header smaller than its two sizes", HeaderSizeAt, 4},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        Data Bad = Good;
        PatchDword(Bad, Case.Offset, Case.Value);
        EXPECT_FALSE(win16::ResourceImage::Parse(Bad));
    }
}

TEST(ResourceImage, RefusesAHeaderWithoutItsFixedFields)
{
    /* Sizes, type and name, then the data at once: the header is short of
       the version, flags, language and characteristics fields. */
    Bytes Short;
    Short.Append(ResFile({})).Dword(4).Dword(16).Ordinal(win16::RES_TYPE_DIALOG).Ordinal(1).Dword(0x01020304);
    EXPECT_FALSE(win16::ResourceImage::Parse(Short.Out));
}

TEST(ResourceImage, RefusesANameThatRunsPastItsHeader)
{
    Data Bad = ResFile({{win16::RES_TYPE_DIALOG, u"LONGNAME", {1, 2, 3, 4}}});
    /* 8 sizes + 4 type + 6 bytes of the name: the name's terminator lies outside. */
    PatchDword(Bad, 36, 18);
    EXPECT_FALSE(win16::ResourceImage::Parse(Bad));
}

/* ---- Dialog templates ----------------------------------------------------- */

const std::uint32_t DS_SETFONT = 0x40;

/* A dialog with a font and three items; the header and the first two items
   end 2, 2 and 1 bytes short of a DWORD, so each item needs its padding. */
Data SampleDialog()
{
    Bytes Out;
    Out.Dword(0x80C80000 | DS_SETFONT).Dword(0x00000008).Word(3);
    Out.Word(10).Word(static_cast<std::uint16_t>(-20)).Word(200).Word(100);
    Out.Ordinal(7).Text(u"MyClass").Text(u"About").Word(8).Text(u"Helv");
    Out.AlignToDword().Dword(0x50810000).Dword(0).Word(1).Word(2).Word(30).Word(12).Word(101);
    Out.Ordinal(win16::CLASS_EDIT).Text(u"ab").Word(0);
    Out.AlignToDword().Dword(0x50000001).Dword(0x200).Word(static_cast<std::uint16_t>(-3)).Word(4).Word(8).Word(12);
    Out.Word(0xFFFF).Text(u"sCrOlLbAr").Ordinal(5).Word(3).Byte(0xA).Byte(0xB).Byte(0xC);
    Out.AlignToDword().Dword(0x50000000).Dword(0).Word(5).Word(6).Word(7).Word(8).Word(103);
    Out.Text(u"Meter").Text(u"").Word(0);
    return Out.Out;
}

TEST(DialogTemplate, ReadsTheHeaderFontAndEveryItem)
{
    const auto Dialog = win16::ParseDialogTemplate(SampleDialog());
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(Dialog->Style, 0x80C80000u | DS_SETFONT);
    EXPECT_EQ(Dialog->ExStyle, 8u);
    EXPECT_EQ(Dialog->X, 10);
    EXPECT_EQ(Dialog->Y, -20);
    EXPECT_EQ(Dialog->Cx, 200);
    EXPECT_EQ(Dialog->Cy, 100);
    EXPECT_TRUE(Dialog->Menu.IsOrdinal);
    EXPECT_EQ(Dialog->Menu.Ordinal, 7);
    EXPECT_FALSE(Dialog->Class.IsOrdinal);
    EXPECT_EQ(Dialog->Class.Name, "MyClass");
    EXPECT_EQ(Dialog->Title, "About");
    EXPECT_TRUE(Dialog->HasFont);
    EXPECT_EQ(Dialog->PointSize, 8);
    EXPECT_EQ(Dialog->FontName, "Helv");
    ASSERT_EQ(Dialog->Items.size(), 3u);

    const auto &Edit = Dialog->Items[0];
    EXPECT_EQ(Edit.Style, 0x50810000u);
    EXPECT_EQ(Edit.ExStyle, 0u);
    EXPECT_EQ(Edit.X, 1);
    EXPECT_EQ(Edit.Y, 2);
    EXPECT_EQ(Edit.Cx, 30);
    EXPECT_EQ(Edit.Cy, 12);
    EXPECT_EQ(Edit.Id, 101);
    EXPECT_TRUE(Edit.Class.IsOrdinal);
    EXPECT_EQ(Edit.Class.Ordinal, win16::CLASS_EDIT);
    EXPECT_EQ(Edit.Text.Name, "ab");
    EXPECT_TRUE(Edit.CreationData.empty());

    const auto &Spin = Dialog->Items[1];
    EXPECT_EQ(Spin.Style, 0x50000001u);
    EXPECT_EQ(Spin.ExStyle, 0x200u);
    EXPECT_EQ(Spin.X, -3);
    EXPECT_EQ(Spin.Id, 0xFFFF);
    EXPECT_TRUE(Spin.Class.IsOrdinal);
    EXPECT_EQ(Spin.Class.Ordinal, win16::CLASS_SCROLLBAR);
    EXPECT_TRUE(Spin.Text.IsOrdinal);
    EXPECT_EQ(Spin.Text.Ordinal, 5);
    EXPECT_EQ(Spin.CreationData, (Data{0xA, 0xB, 0xC}));

    const auto &Meter = Dialog->Items[2];
    EXPECT_EQ(Meter.Id, 103);
    EXPECT_EQ(Meter.Cy, 8);
    EXPECT_FALSE(Meter.Class.IsOrdinal);
    EXPECT_EQ(Meter.Class.Name, "Meter");
    EXPECT_TRUE(Meter.Text.IsNone());
}

/* A dialog of no items whose title is the given UTF-16 units; without
   DS_SETFONT, menu and class "none". */
Data DialogTitled(std::u16string_view Title, std::uint32_t Style = 0x80000000)
{
    Bytes Out;
    Out.Dword(Style).Dword(0).Word(0).Word(0).Word(0).Word(10).Word(10).Word(0).Word(0).Text(Title);
    return Out.Out;
}

TEST(DialogTemplate, WithoutDsSetfontThereIsNoFontAndNoneIsNone)
{
    const auto Dialog = win16::ParseDialogTemplate(DialogTitled(u"Plain"));
    ASSERT_TRUE(Dialog);
    EXPECT_FALSE(Dialog->HasFont);
    EXPECT_TRUE(Dialog->FontName.empty());
    EXPECT_TRUE(Dialog->Menu.IsNone());
    EXPECT_TRUE(Dialog->Class.IsNone());
    EXPECT_EQ(Dialog->Title, "Plain");
    EXPECT_TRUE(Dialog->Items.empty());
}

TEST(DialogTemplate, TurnsUtf16IntoUtf8)
{
    const struct {
        std::u16string Units;
        std::string Utf8;
    } Cases[] = {
        {u"A", "A"},
        {{0x00E9}, "\xC3\xA9"},
        {{0x07FF}, "\xDF\xBF"},
        {{0x0800}, "\xE0\xA0\x80"},
        {{0x20AC}, "\xE2\x82\xAC"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        {{0xD83D, u'A'}, "\xEF\xBF\xBD" "A"},  /* a high surrogate alone */
        {{u'A', 0xD83D}, "A\xEF\xBF\xBD"},     /* ... right before the end */
        {{0xDE00, u'A'}, "\xEF\xBF\xBD" "A"},  /* a low surrogate alone */
        {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"}, /* a pair the wrong way round */
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Utf8);
        const auto Dialog = win16::ParseDialogTemplate(DialogTitled(Case.Units));
        ASSERT_TRUE(Dialog);
        EXPECT_EQ(Dialog->Title, Case.Utf8);
    }
}

TEST(DialogTemplate, NamesOfThePredefinedClassesBecomeTheirNumbers)
{
    const struct {
        std::u16string Name;
        std::uint16_t Ordinal; /* 0: stays a name */
    } Cases[] = {
        {u"Button", win16::CLASS_BUTTON},       {u"BUTTON", win16::CLASS_BUTTON},
        {u"edit", win16::CLASS_EDIT},           {u"Static", win16::CLASS_STATIC},
        {u"ListBox", win16::CLASS_LISTBOX},     {u"LISTBOX", win16::CLASS_LISTBOX},
        {u"ScrollBar", win16::CLASS_SCROLLBAR}, {u"scrollbar", win16::CLASS_SCROLLBAR},
        {u"ComboBox", win16::CLASS_COMBOBOX},   {u"Buttons", 0},
        {u"Butto", 0},                          {u"RichEdit", 0},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(std::string(Case.Name.begin(), Case.Name.end()));
        Bytes Out;
        Out.Append(DialogTitled(u"D"));
        PatchWord(Out.Out, 8, 1);
        Out.AlignToDword().Dword(0x50000000).Dword(0).Word(0).Word(0).Word(1).Word(1).Word(9);
        Out.Text(Case.Name).Text(u"").Word(0);
        const auto Dialog = win16::ParseDialogTemplate(Out.Out);
        ASSERT_TRUE(Dialog);
        ASSERT_EQ(Dialog->Items.size(), 1u);
        const auto &Class = Dialog->Items[0].Class;
        EXPECT_EQ(Class.IsOrdinal, Case.Ordinal != 0);
        if (Case.Ordinal != 0) {
            EXPECT_EQ(Class.Ordinal, Case.Ordinal);
        } else {
            EXPECT_EQ(Class.Name, std::string(Case.Name.begin(), Case.Name.end()));
        }
    }
}

TEST(DialogTemplate, RefusesCountsAndSizesThatDoNotFit)
{
    Data MoreItemsThanThere = SampleDialog();
    PatchWord(MoreItemsThanThere, 8, 4);
    EXPECT_FALSE(win16::ParseDialogTemplate(MoreItemsThanThere));

    Data CreationDataPastTheEnd = SampleDialog();
    PatchWord(CreationDataPastTheEnd, CreationDataPastTheEnd.size() - 2, 1);
    EXPECT_FALSE(win16::ParseDialogTemplate(CreationDataPastTheEnd));

    Data NoFontAfterDsSetfont = DialogTitled(u"D", 0x80000000 | DS_SETFONT);
    EXPECT_FALSE(win16::ParseDialogTemplate(NoFontAfterDsSetfont));
}

TEST(DialogTemplate, RefusesAnExtendedTemplate)
{
    Bytes Extended;
    Extended.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(0x80000000).Word(0);
    Extended.Word(0).Word(0).Word(10).Word(10).Word(0).Word(0).Text(u"Ex");
    EXPECT_FALSE(win16::ParseDialogTemplate(Extended.Out));
}

/* ---- Menu templates ------------------------------------------------------- */

const std::uint16_t MF_GRAYED = 0x01, MF_CHECKED = 0x08, MF_POPUP = 0x10, MF_END = 0x80;

/* File: Open, a separator, Recent (A, B), Quit; Help: About. */
Data SampleMenu()
{
    Bytes Out;
    Out.Word(0).Word(0);
    Out.Word(MF_POPUP).Text(u"File");
    Out.Word(0).Word(201).Text(u"Open");
    Out.Word(0).Word(0).Text(u"");
    Out.Word(MF_POPUP).Text(u"Recent");
    Out.Word(MF_GRAYED).Word(211).Text(u"A");
    Out.Word(MF_CHECKED | MF_END).Word(212).Text(u"B");
    Out.Word(MF_END).Word(202).Text(u"Quit");
    Out.Word(MF_POPUP | MF_END).Text(u"Help");
    Out.Word(MF_END).Word(301).Text(u"About");
    return Out.Out;
}

TEST(MenuTemplate, ReadsNestedPopupsUpToTheirEndMarks)
{
    const auto Menu = win16::ParseMenuTemplate(SampleMenu());
    ASSERT_TRUE(Menu);
    ASSERT_EQ(Menu->size(), 2u);

    const auto &File = (*Menu)[0];
    EXPECT_EQ(File.Text, "File");
    EXPECT_EQ(File.Flags, win16::MENU_FLAG_POPUP);
    ASSERT_EQ(File.Children.size(), 4u);
    EXPECT_EQ(File.Children[0].Text, "Open");
    EXPECT_EQ(File.Children[0].Id, 201);
    EXPECT_EQ(File.Children[0].Flags, 0);
    EXPECT_EQ(File.Children[1].Flags, win16::MENU_FLAG_SEPARATOR);
    EXPECT_EQ(File.Children[1].Id, 0);
    const auto &Recent = File.Children[2];
    EXPECT_EQ(Recent.Text, "Recent");
    ASSERT_EQ(Recent.Children.size(), 2u);
    EXPECT_EQ(Recent.Children[0].Flags, win16::MENU_FLAG_GRAYED);
    EXPECT_EQ(Recent.Children[0].Id, 211);
    EXPECT_EQ(Recent.Children[1].Flags, win16::MENU_FLAG_CHECKED);
    EXPECT_EQ(Recent.Children[1].Id, 212);
    EXPECT_EQ(File.Children[3].Text, "Quit");
    EXPECT_EQ(File.Children[3].Flags, 0);
    EXPECT_TRUE(File.Children[3].Children.empty());

    const auto &Help = (*Menu)[1];
    EXPECT_EQ(Help.Flags, win16::MENU_FLAG_POPUP);
    ASSERT_EQ(Help.Children.size(), 1u);
    EXPECT_EQ(Help.Children[0].Text, "About");
    EXPECT_EQ(Help.Children[0].Id, 301);
}

TEST(MenuTemplate, RefusesAnotherVersionOrAHeaderPastTheEnd)
{
    Data Extended = SampleMenu();
    PatchWord(Extended, 0, 1);
    EXPECT_FALSE(win16::ParseMenuTemplate(Extended));
    Data LongHeader = SampleMenu();
    PatchWord(LongHeader, 2, 0xFFFF);
    EXPECT_FALSE(win16::ParseMenuTemplate(LongHeader));
}

/* Popups inside popups, Levels deep, with a command at the bottom. */
Data NestedMenu(int Levels)
{
    Bytes Out;
    Out.Word(0).Word(0);
    for (int Level = 1; Level < Levels; ++Level)
        Out.Word(MF_POPUP | MF_END).Text(u"");
    Out.Word(MF_END).Word(1).Text(u"Deepest");
    return Out.Out;
}

TEST(MenuTemplate, NestingIsBounded)
{
    const auto Reasonable = win16::ParseMenuTemplate(NestedMenu(8));
    ASSERT_TRUE(Reasonable);
    const win16::MenuItemTemplate *Item = &Reasonable->at(0);
    for (int Level = 1; Level < 8; ++Level)
        Item = &Item->Children.at(0);
    EXPECT_EQ(Item->Text, "Deepest");

    /* A million levels would exhaust the stack of a reader that followed them. */
    EXPECT_FALSE(win16::ParseMenuTemplate(NestedMenu(1000000)));
    Bytes Runaway;
    Runaway.Word(0).Word(0);
    for (int Level = 0; Level < 1000000; ++Level)
        Runaway.Word(MF_POPUP).Text(u"");
    EXPECT_FALSE(win16::ParseMenuTemplate(Runaway.Out));
}

/* ---- Icons ---------------------------------------------------------------- */

Bytes BitmapHeader(int Width, int Height, int Bits, std::uint32_t ColoursUsed)
{
    Bytes Out;
    Out.Dword(40).Dword(static_cast<std::uint32_t>(Width)).Dword(static_cast<std::uint32_t>(2 * Height));
    Out.Word(1).Word(static_cast<std::uint16_t>(Bits)).Dword(0).Dword(0).Dword(0).Dword(0);
    Out.Dword(ColoursUsed).Dword(0);
    return Out;
}

Bytes &PaletteEntry(Bytes &Out, std::uint32_t Rgb)
{
    return Out.Byte(Rgb & 0xFF).Byte((Rgb >> 8) & 0xFF).Byte(Rgb >> 16).Byte(0);
}

const std::uint32_t DARK = 0x102030, LIGHT = 0xA0B0C0, GREEN = 0x00FF00;
const std::uint32_t OPAQUE = 0xFF000000;

struct DepthCase {
    const char *What;
    Data Image;
    std::vector<std::uint32_t> Expected; /* 3 x 2, top row first */
};

/* The same 3 x 2 picture at every depth, written out by hand: rows bottom-up,
   each padded to a DWORD. The bottom-right pixel is masked out. */
std::vector<DepthCase> DepthCases()
{
    const Data Mask = {0x20, 0, 0, 0, 0x00, 0, 0, 0};
    const std::vector<std::uint32_t> TwoColours = {OPAQUE | LIGHT, OPAQUE | DARK, OPAQUE | LIGHT,
                                                   OPAQUE | DARK,  OPAQUE | LIGHT, 0};
    const std::vector<std::uint32_t> ThreeColours = {OPAQUE | GREEN, OPAQUE | DARK,  OPAQUE | LIGHT,
                                                     OPAQUE | LIGHT, OPAQUE | GREEN, 0};
    std::vector<DepthCase> Cases;

    Bytes One = BitmapHeader(3, 2, 1, 0);
    PaletteEntry(One, DARK);
    PaletteEntry(One, LIGHT);
    One.Append({0x60, 0, 0, 0, 0xA0, 0, 0, 0}).Append(Mask); /* 0 1 1 / 1 0 1 */
    Cases.push_back({"1 bit", One.Out, TwoColours});

    Bytes Four = BitmapHeader(3, 2, 4, 3); /* a colour table of three entries only */
    PaletteEntry(Four, DARK);
    PaletteEntry(Four, LIGHT);
    PaletteEntry(Four, GREEN);
    Four.Append({0x12, 0x00, 0, 0, 0x20, 0x10, 0, 0}).Append(Mask); /* 1 2 0 / 2 0 1 */
    Cases.push_back({"4 bits", Four.Out, ThreeColours});

    Bytes Eight = BitmapHeader(3, 2, 8, 0); /* the whole colour table */
    PaletteEntry(Eight, DARK);
    PaletteEntry(Eight, LIGHT);
    PaletteEntry(Eight, GREEN);
    for (int Unused = 3; Unused < 256; ++Unused)
        PaletteEntry(Eight, 0xFFFFFF);
    Eight.Append({1, 2, 0, 0, 2, 0, 1, 0}).Append(Mask);
    Cases.push_back({"8 bits", Eight.Out, ThreeColours});

    Bytes TwentyFour = BitmapHeader(3, 2, 24, 0);
    TwentyFour.Append({0xC0, 0xB0, 0xA0, 0x00, 0xFF, 0x00, 0x30, 0x20, 0x10, 0, 0, 0});
    TwentyFour.Append({0x00, 0xFF, 0x00, 0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0, 0, 0, 0});
    TwentyFour.Append(Mask);
    Cases.push_back({"24 bits", TwentyFour.Out, ThreeColours});

    /* With alpha, the alpha decides and the mask is ignored. */
    Bytes Alpha = BitmapHeader(3, 2, 32, 0);
    Alpha.Append({0xC0, 0xB0, 0xA0, 0x80, 0x00, 0xFF, 0x00, 0xFF, 0x30, 0x20, 0x10, 0x00});
    Alpha.Append({0x00, 0xFF, 0x00, 0xFF, 0x30, 0x20, 0x10, 0x01, 0xC0, 0xB0, 0xA0, 0xFF});
    Alpha.Append(Mask);
    Cases.push_back({"32 bits with alpha", Alpha.Out,
                     {OPAQUE | GREEN, 0x01000000 | DARK, OPAQUE | LIGHT, 0x80000000 | LIGHT, OPAQUE | GREEN,
                      0x00000000 | DARK}});

    /* All alpha zero: an image drawn for the mask. */
    Bytes NoAlpha = BitmapHeader(3, 2, 32, 0);
    NoAlpha.Append({0xC0, 0xB0, 0xA0, 0, 0x00, 0xFF, 0x00, 0, 0x30, 0x20, 0x10, 0});
    NoAlpha.Append({0x00, 0xFF, 0x00, 0, 0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0});
    NoAlpha.Append(Mask);
    Cases.push_back({"32 bits without alpha", NoAlpha.Out, ThreeColours});
    return Cases;
}

Data GroupOf(const std::vector<std::vector<int>> &Entries) /* width, height, colours, bits, ordinal */
{
    Bytes Out;
    Out.Word(0).Word(1).Word(static_cast<std::uint16_t>(Entries.size()));
    for (const auto &Entry : Entries) {
        Out.Byte(static_cast<std::uint8_t>(Entry[0])).Byte(static_cast<std::uint8_t>(Entry[1]));
        Out.Byte(static_cast<std::uint8_t>(Entry[2])).Byte(0).Word(1).Word(static_cast<std::uint16_t>(Entry[3]));
        Out.Dword(0).Word(static_cast<std::uint16_t>(Entry[4]));
    }
    return Out.Out;
}

/* A .res image holding the icon group "APP" and its images, numbered from 1. */
Data IconFile(const Data &Group, const std::vector<Data> &Images)
{
    std::vector<ResEntry> Entries = {{win16::RES_TYPE_GROUP_ICON, u"APP", Group}};
    for (std::size_t i = 0; i < Images.size(); ++i)
        Entries.push_back({win16::RES_TYPE_ICON, static_cast<std::uint16_t>(i + 1), Images[i]});
    return ResFile(Entries);
}

std::optional<win16::IconPicture> LoadApp(const Data &File)
{
    const auto Image = win16::ResourceImage::Parse(File);
    if (!Image)
        return std::nullopt;
    return win16::LoadIconGroup(*Image, "app");
}

TEST(Icon, DecodesEveryDepthBottomUpWithItsMask)
{
    for (const DepthCase &Case : DepthCases()) {
        SCOPED_TRACE(Case.What);
        const auto Icon = LoadApp(IconFile(GroupOf({{3, 2, 0, 0, 1}}), {Case.Image}));
        ASSERT_TRUE(Icon);
        EXPECT_EQ(Icon->Width, 3);
        EXPECT_EQ(Icon->Height, 2);
        EXPECT_EQ(Icon->Pixels, Case.Expected);
    }
}

/* A one-row, two-colour image whose width tells which image was chosen. */
Data ImageOfWidth(int Width)
{
    Bytes Out = BitmapHeader(Width, 1, 1, 0);
    PaletteEntry(Out, DARK);
    PaletteEntry(Out, LIGHT);
    const std::size_t RowBytes = static_cast<std::size_t>((Width + 31) / 32 * 4);
    return Out.Append(Data(2 * RowBytes)).Out; /* a colour row and a mask row */
}

TEST(Icon, PicksTheNearestSizeThenTheMostColours)
{
    const struct {
        const char *What;
        std::vector<std::vector<int>> Entries; /* width, height, colours, bits, ordinal */
        int Chosen;
    } Cases[] = {
        {"one image", {{16, 16, 16, 4, 1}}, 1},
        {"32 x 32 among others", {{16, 16, 16, 4, 1}, {32, 32, 16, 4, 2}, {48, 48, 0, 32, 3}}, 2},
        {"the deeper of two 32 x 32", {{32, 32, 16, 4, 1}, {32, 32, 0, 8, 2}, {16, 16, 0, 32, 3}}, 2},
        {"equally near: more colours", {{16, 16, 0, 8, 1}, {48, 48, 16, 4, 2}}, 1},
        {"size 0 stands for 256", {{0, 0, 0, 32, 1}, {48, 48, 2, 1, 2}}, 2},
        {"colour count when the bit count is 0", {{32, 32, 2, 0, 1}, {32, 32, 16, 0, 2}}, 2},
        {"the first of equals", {{32, 32, 16, 4, 1}, {32, 32, 16, 4, 2}}, 1},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        const auto Icon = LoadApp(IconFile(GroupOf(Case.Entries), {ImageOfWidth(1), ImageOfWidth(2), ImageOfWidth(3)}));
        ASSERT_TRUE(Icon);
        EXPECT_EQ(Icon->Width, Case.Chosen);
    }
}

TEST(Icon, RefusesMalformedGroupsAndImages)
{
    const Data Good = DepthCases()[1].Image; /* 4 bits, three colours */
    const Data Group = GroupOf({{3, 2, 16, 4, 1}});
    const Data GoodFile = IconFile(Group, {Good});
    ASSERT_TRUE(LoadApp(GoodFile));
    EXPECT_FALSE(win16::LoadIconGroup(*win16::ResourceImage::Parse(GoodFile), "OTHER"));

    auto GroupWith = [&](std::size_t Offset, std::uint16_t Value) {
        Data Bad = Group;
        PatchWord(Bad, Offset, Value);
        return IconFile(Bad, {Good});
    };
    auto ImageWithWord = [&](std::size_t Offset, std::uint16_t Value) {
        Data Bad = Good;
        PatchWord(Bad, Offset, Value);
        return IconFile(Group, {Bad});
    };
    auto ImageWithDword = [&](std::size_t Offset, std::uint32_t Value) {
        Data Bad = Good;
        PatchDword(Bad, Offset, Value);
        return IconFile(Group, {Bad});
    };
    Bytes SeventeenColours = BitmapHeader(3, 2, 4, 17);
    for (int Colour = 0; Colour < 17; ++Colour)
        PaletteEntry(SeventeenColours, DARK);
    SeventeenColours.Append(Data(16));
    Data Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Png.insert(Png.end(), Good.begin(), Good.end());

    const struct {
        const char *What;
        Data File;
    } Cases[] = {
        {"reserved word set", GroupWith(0, 1)},
        {"a cursor group", GroupWith(2, 2)},
        {"no entries", GroupWith(4, 0)},
        {"more entries than there", GroupWith(4, 2)},
        {"an image that is not there", GroupWith(18, 9)},
        {"an empty group", IconFile(Data{}, {Good})},
        {"a PNG image", IconFile(Group, {Png})},
        {"header size below 40", ImageWithDword(0, 12)},
        {"header size past the end", ImageWithDword(0, 0xFFFFFFF0)},
        {"zero width", ImageWithDword(4, 0)},
        {"negative width", ImageWithDword(4, 0xFFFFFFFD)},
        {"odd doubled height", ImageWithDword(8, 3)},
        {"a top-down image", ImageWithDword(8, 0xFFFFFFFC)},
        {"a height past the data", ImageWithDword(8, 8)},
        {"two planes", ImageWithWord(12, 2)},
        {"16 bits per pixel", ImageWithWord(14, 16)},
        {"run-length compressed", ImageWithDword(16, 2)},
        {"more colours than 4 bits hold", IconFile(Group, {SeventeenColours.Out})},
        {"a colour table past the data", ImageWithDword(32, 16)},
        {"an index past the colour table", ImageWithDword(32, 2)},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_FALSE(LoadApp(Case.File));
    }
}

TEST(Icon, SizesUpTo256Only)
{
    const Data Group = GroupOf({{0, 0, 2, 1, 1}});
    const auto Largest = LoadApp(IconFile(Group, {ImageOfWidth(256)}));
    ASSERT_TRUE(Largest);
    EXPECT_EQ(Largest->Width, 256);
    EXPECT_FALSE(LoadApp(IconFile(Group, {ImageOfWidth(257)})));
}

/* ---- Version resources ---------------------------------------------------- */

/* One block of a version resource: length, value length, type, key, then
   the value and the children, each on a DWORD. Blocks start on a DWORD, so
   aligning within a block aligns within the resource. */
Data VersionBlock(std::u16string_view Key, std::uint16_t Type, const Data &Value, std::uint16_t ValueLength,
                  const std::vector<Data> &Children = {})
{
    Bytes Out;
    Out.Word(0).Word(ValueLength).Word(Type).Text(Key).AlignToDword().Append(Value);
    for (const Data &Child : Children)
        Out.AlignToDword().Append(Child);
    PatchWord(Out.Out, 0, static_cast<std::uint16_t>(Out.Out.size()));
    return Out.Out;
}

/* A string as the resource compiler writes it: its length in characters. */
Data VersionString(std::u16string_view Key, std::u16string_view Value)
{
    return VersionBlock(Key, 1, Bytes().Text(Value).Out, static_cast<std::uint16_t>(Value.size() + 1));
}

Data SampleVersion()
{
    const Data Fixed(52, 0xAB);
    const Data Strings = VersionBlock(u"StringFileInfo", 1, {}, 0,
                                      {VersionBlock(u"040904E4", 1, {}, 0,
                                                    {VersionString(u"ProductName", u"Sample"),
                                                     VersionString(u"ProductVersion", u"2.10.3"),
                                                     VersionString(u"Comments", u"")})});
    const Data Translation = VersionBlock(u"Translation", 0, Bytes().Word(0x409).Word(1252).Out, 4);
    return VersionBlock(u"VS_VERSION_INFO", 0, Fixed, 52,
                        {Strings, VersionBlock(u"VarFileInfo", 1, {}, 0, {Translation})});
}

TEST(VersionResource, ReadsTheStringsOfTheFirstTable)
{
    const auto Strings = win16::ParseVersionStrings(SampleVersion());
    ASSERT_TRUE(Strings);
    const std::map<std::string, std::string> Expected = {
        {"Comments", ""}, {"ProductName", "Sample"}, {"ProductVersion", "2.10.3"}};
    EXPECT_EQ(*Strings, Expected);

    /* A value length in bytes, as some compilers write it, reads the same. */
    Data InBytes = VersionString(u"ProductName", u"Sample");
    PatchWord(InBytes, 2, 14);
    const auto Root = win16::ParseVersionStrings(VersionBlock(
        u"VS_VERSION_INFO", 0, Data(52, 0), 52,
        {VersionBlock(u"StringFileInfo", 1, {}, 0, {VersionBlock(u"040904E4", 1, {}, 0, {InBytes})})}));
    ASSERT_TRUE(Root);
    EXPECT_EQ(Root->at("ProductName"), "Sample");
}

TEST(VersionResource, WithoutStringsThereAreNone)
{
    const auto Bare = win16::ParseVersionStrings(VersionBlock(u"VS_VERSION_INFO", 0, Data(52, 0), 52));
    ASSERT_TRUE(Bare);
    EXPECT_TRUE(Bare->empty());
    EXPECT_FALSE(win16::ParseVersionStrings(VersionBlock(u"SOMETHING_ELSE", 0, Data(52, 0), 52)));
}

/* A length too short for the block's own header would make a reader stand
   still; one past its parent would read beyond it. */
TEST(VersionResource, RefusesLengthsThatDoNotFit)
{
    const Data Version = SampleVersion();
    /* Past the header, the key and its padding (40 bytes), and the fixed part. */
    const std::size_t StringFileInfo = 40 + 52;
    for (std::uint16_t Length : {0, 5, 0xFFFF}) {
        SCOPED_TRACE("StringFileInfo of length " + std::to_string(Length));
        Data Bad = Version;
        PatchWord(Bad, StringFileInfo, Length);
        EXPECT_FALSE(win16::ParseVersionStrings(Bad));
    }
    Data LongValue = Version;
    PatchWord(LongValue, 2, 0xFFFF);
    EXPECT_FALSE(win16::ParseVersionStrings(LongValue));
}

/* ---- Every decoder, cut short --------------------------------------------- */

/* Each decoder on every prefix of a well-formed record takes none of them.
   An icon's image is the last entry of its file, so a cut image ends where
   the allocation does (or within its DWORD padding). */
TEST(EveryDecoder, RefusesEveryTruncation)
{
    const Data IconImage = DepthCases()[1].Image;
    const Data IconGroup = GroupOf({{3, 2, 16, 4, 1}, {32, 32, 16, 4, 1}});
    const struct {
        const char *lpName;
        Data Whole;
        std::function<bool(const Data &)> Takes;
    } Cases[] = {
        {"dialog template", SampleDialog(), [](const Data &D) { return win16::ParseDialogTemplate(D).has_value(); }},
        {"menu template", SampleMenu(), [](const Data &D) { return win16::ParseMenuTemplate(D).has_value(); }},
        {"icon image", IconImage, [&](const Data &D) { return LoadApp(IconFile(IconGroup, {D})).has_value(); }},
        {"icon group", IconGroup, [&](const Data &D) { return LoadApp(IconFile(D, {IconImage})).has_value(); }},
        {"version resource", SampleVersion(), [](const Data &D) { return win16::ParseVersionStrings(D).has_value(); }},
    };
    for (const auto &Case : Cases) {
        ASSERT_TRUE(Case.Takes(Case.Whole)) << Case.lpName << " whole";
        for (std::size_t Length = 0; Length < Case.Whole.size(); ++Length)
            EXPECT_FALSE(Case.Takes(Prefix(Case.Whole, Length))) << Case.lpName << " cut to " << Length << " bytes";
    }
}

/* ---- The program's own resources ------------------------------------------ */

TEST(ProgramResources, AProgramBuiltWithoutResourcesHasNone)
{
    EXPECT_TRUE(win16::ProgramResources().empty());
}

} // namespace
