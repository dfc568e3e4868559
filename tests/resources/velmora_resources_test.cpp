// velmora_resources_test.cpp: velmora.rc as compiled and linked into a program: both dialogs, the menu, the icons and the version, value by value.
//
// The numbers here are written out rather than taken from velmora_ids.h or
// win16_styles.h, so that a wrong define or a style bit the resource compiler
// adds shows up as a difference.
#include "resource_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using win16::CLASS_BUTTON;
using win16::CLASS_EDIT;
using win16::CLASS_SCROLLBAR;
using win16::CLASS_STATIC;

// The tables below use this for the controls that have no id of their own, the labels and the
// icon; it is -1 stored in an unsigned 16-bit field.
const std::uint16_t NO_ID = 0xFFFF;

// googletest builds a new fixture object for each test, so every test parses the image again and
// none sees another's state.
class VelmoraResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use Image
        // without checking it.
        auto Parsed = win16::ResourceImage::Parse(win16::ProgramResources());
        ASSERT_TRUE(Parsed) << "the embedded image of velmora.rc does not parse";
        Image = std::move(*Parsed);
    }

    // ASSERT macros return no value and so cannot be used in a function that returns one. A
    // missing dialog is therefore recorded with EXPECT, and the caller goes on with a default
    // template.
    win16::DialogTemplate Dialog(const std::string &Name) const
    {
        const auto Dialog = win16::ParseDialogTemplate(Image.Find(win16::RES_TYPE_DIALOG, Name));
        EXPECT_TRUE(Dialog) << "no dialog " << Name;
        return Dialog.value_or(win16::DialogTemplate{});
    }

    win16::ResourceImage Image;
};

// Compares without regard to case, as resource names are looked up, so the tests may write a name
// in either case. An ordinal id never matches a name.
bool SameName(const win16::ResourceId &Id, const std::string &Name)
{
    if (Id.IsOrdinal || Id.Name.size() != Name.size())
        return false;
    // The lengths are equal by now, so one index serves both strings. The casts matter because
    // toupper is undefined for a negative char.
    for (std::size_t i = 0; i < Name.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Id.Name[i])) != std::toupper(static_cast<unsigned char>(Name[i])))
            return false;
    return true;
}

struct ExpectedItem {
    std::uint16_t Class;
    std::uint16_t Id;
    std::string Text;
    // In dialog units, not pixels: a quarter of the font's base width across and an eighth of its
    // base height down. With base units of 8 by 16, a 36 by 12 field becomes 72 by 24 pixels.
    std::int16_t X, Y, Cx, Cy;
    std::uint32_t Style;
};

// Compares by position, so two controls swapped in the template fail even if both are otherwise
// right.
void ExpectItems(const win16::DialogTemplate &Dialog, const std::vector<ExpectedItem> &Expected)
{
    // Stops before the loop can index past the shorter list. It returns from this helper only; the
    // calling test carries on.
    ASSERT_EQ(Dialog.Items.size(), Expected.size());
    for (std::size_t i = 0; i < Expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1) + " (\"" + Expected[i].Text + "\")");
        const auto &Item = Dialog.Items[i];
        const auto &Want = Expected[i];
        EXPECT_TRUE(Item.Class.IsOrdinal);
        EXPECT_EQ(Item.Class.Ordinal, Want.Class);
        EXPECT_EQ(Item.Id, Want.Id);
        EXPECT_FALSE(Item.Text.IsOrdinal);
        EXPECT_EQ(Item.Text.Name, Want.Text);
        EXPECT_EQ(Item.X, Want.X);
        EXPECT_EQ(Item.Y, Want.Y);
        EXPECT_EQ(Item.Cx, Want.Cx);
        EXPECT_EQ(Item.Cy, Want.Cy);
        // googletest prints the two values in decimal; the message repeats the actual one in hex,
        // as the tables write it.
        EXPECT_EQ(Item.Style, Want.Style) << std::hex << "style 0x" << Item.Style;
        EXPECT_EQ(Item.ExStyle, 0u);
        EXPECT_TRUE(Item.CreationData.empty());
    }
}

void ExpectPlainDialog(const win16::DialogTemplate &Dialog)
{
    EXPECT_EQ(Dialog.ExStyle, 0u);
    // The program's menu is a resource of its own, and neither dialog template may name it.
    EXPECT_TRUE(Dialog.Menu.IsNone());
    EXPECT_TRUE(Dialog.Class.IsNone());
    EXPECT_FALSE(Dialog.HasFont);
}

TEST_F(VelmoraResources, HoldsTwoDialogsOneMenuTwoIconsAndNoAccelerators)
{
    const auto Dialogs = Image.Names(win16::RES_TYPE_DIALOG);
    // The size is asserted before indexing, here and for the other types below. The names are
    // compared by index, so the order in which Names returns them counts too.
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_TRUE(SameName(Dialogs[0], "velmora"));
    EXPECT_TRUE(SameName(Dialogs[1], "swr_about"));
    const auto Menus = Image.Names(win16::RES_TYPE_MENU);
    ASSERT_EQ(Menus.size(), 1u);
    EXPECT_TRUE(SameName(Menus[0], "VSWR"));
    const auto Icons = Image.Names(win16::RES_TYPE_GROUP_ICON);
    ASSERT_EQ(Icons.size(), 2u);
    EXPECT_TRUE(SameName(Icons[0], "ICON_1"));
    EXPECT_TRUE(SameName(Icons[1], "ICON_2"));
    const std::uint16_t RES_TYPE_ACCELERATOR = 9;
    EXPECT_TRUE(Image.Names(RES_TYPE_ACCELERATOR).empty());
}

TEST_F(VelmoraResources, MainDialog)
{
    const auto Main = Dialog("velmora");
    EXPECT_EQ(Main.Style, 0x80CE0000u) << std::hex << "style 0x" << Main.Style;
    ExpectPlainDialog(Main);
    EXPECT_EQ(Main.X, 28);
    EXPECT_EQ(Main.Y, 20);
    EXPECT_EQ(Main.Cx, 151);
    EXPECT_EQ(Main.Cy, 112);
    EXPECT_EQ(Main.Title, "Velmora");
    /* In Tab order. */
    ExpectItems(Main, {
                          {CLASS_EDIT, 102, "", 80, 16, 36, 12, 0x50810000},
                          {CLASS_EDIT, 103, "", 80, 42, 36, 12, 0x50810000},
                          {CLASS_BUTTON, 104, "Calculate", 33, 67, 33, 14, 0x50010000},
                          {CLASS_BUTTON, 105, "Close", 83, 67, 32, 14, 0x50010000},
                          {CLASS_SCROLLBAR, 106, "", 116, 16, 8, 12, 0x50000001},
                          {CLASS_SCROLLBAR, 107, "", 116, 42, 8, 12, 0x50000001},
                          {CLASS_STATIC, NO_ID, "Forward Power:", 21, 17, 54, 8, 0x50020000},
                          {CLASS_STATIC, NO_ID, "Reverse Power:", 21, 44, 54, 8, 0x50020000},
                          {CLASS_EDIT, 108, "", 5, 92, 144, 12, 0x50000801},
                          {CLASS_STATIC, NO_ID, "ICON_2", 0, 0, 13, 13, 0x50000003},
                      });
}

TEST_F(VelmoraResources, AboutBox)
{
    const auto About = Dialog("swr_about");
    EXPECT_EQ(About.Style, 0x80C80080u) << std::hex << "style 0x" << About.Style;
    ExpectPlainDialog(About);
    EXPECT_EQ(About.X, 206);
    EXPECT_EQ(About.Y, 81);
    EXPECT_EQ(About.Cx, 111);
    EXPECT_EQ(About.Cy, 64);
    EXPECT_EQ(About.Title, "About Velmora");
    ExpectItems(About, {
                           {CLASS_STATIC, NO_ID, "Velmora SWR Calculator\nby the Velmora developers", 15, 9, 81, 33,
                            0x50020001},
                           {CLASS_BUTTON, 101, "OK", 44, 42, 24, 14, 0x50010000},
                       });
}

TEST_F(VelmoraResources, MenuHasFileExitAndHelpAbout)
{
    const auto Menu = win16::ParseMenuTemplate(Image.Find(win16::RES_TYPE_MENU, "VSWR"));
    ASSERT_TRUE(Menu);
    const struct {
        std::string Popup, Item;
        // The same numbers occur as control ids: 101 is also the about box's OK button and 102 the
        // main dialog's first field.
        std::uint16_t Command;
    } Expected[] = {{"File", "Exit", 101}, {"Help", "About", 102}};
    ASSERT_EQ(Menu->size(), std::size(Expected));
    for (std::size_t i = 0; i < Menu->size(); ++i) {
        SCOPED_TRACE(Expected[i].Popup);
        const auto &Popup = (*Menu)[i];
        EXPECT_EQ(Popup.Text, Expected[i].Popup);
        EXPECT_EQ(Popup.Flags, win16::MENU_FLAG_POPUP);
        ASSERT_EQ(Popup.Children.size(), 1u);
        EXPECT_EQ(Popup.Children[0].Text, Expected[i].Item);
        EXPECT_EQ(Popup.Children[0].Id, Expected[i].Command);
        // Each of these is the last item of its popup, which a binary menu template marks with an
        // end flag. Expecting 0 means the parser must not pass that flag on.
        EXPECT_EQ(Popup.Children[0].Flags, 0);
        EXPECT_TRUE(Popup.Children[0].Children.empty());
    }
}

/* ---- Icons ---------------------------------------------------------------- */

std::uint32_t LittleEndian(std::span<const std::uint8_t> Bytes, std::size_t Offset, std::size_t Size)
{
    // The first byte is the lowest: 40 00 00 00 gives 64. Size may be at most 4, and nothing here
    // checks the range, so callers assert the length of the data first.
    std::uint32_t Value = 0;
    for (std::size_t i = 0; i < Size; ++i)
        Value |= static_cast<std::uint32_t>(Bytes[Offset + i]) << (8 * i);
    return Value;
}

/* The pixels of resources/icons/swr.txt as 0xAARRGGBB, top row first, with
   transparent pixels 0: the picture lines, coloured by the legend's
   "# <character> <index> <RRGGBB> <name>" lines. */
std::vector<std::uint32_t> PixelsOfTheIconMap()
{
    std::ifstream Map(VELMORA_ICON_MAP);
    EXPECT_TRUE(Map) << "cannot read " << VELMORA_ICON_MAP;
    // '.' is the transparent pixel and needs no legend line.
    std::map<char, std::uint32_t> Legend = {{'.', 0}};
    std::vector<std::uint32_t> Pixels;
    std::string Line;
    while (std::getline(Map, Line)) {
        char Character;
        int Index;
        unsigned Rgb;
        if (Line.starts_with("#")) {
            // All three fields must match, so other lines starting with "#" pass as plain
            // comments. The index is parsed but not used. "# a 3 FF0000 red" makes 'a' 0xFFFF0000,
            // opaque red.
            if (std::sscanf(Line.c_str(), "# %c %d %6x", &Character, &Index, &Rgb) == 3)
                Legend[Character] = 0xFF000000u | Rgb;
            continue;
        }
        if (Line.empty())
            continue;
        EXPECT_EQ(Line.size(), 32u) << Line;
        for (char Each : Line) {
            EXPECT_TRUE(Legend.count(Each)) << "'" << Each << "' is not in the legend";
            // The colour is looked up at once, so the legend has to precede the picture. An
            // unknown character is inserted here as 0, so it is reported only the first time and
            // also upsets the count below.
            Pixels.push_back(Legend[Each]);
        }
    }
    EXPECT_EQ(Legend.size(), 17u) << "the legend names 16 colours and '.'";
    return Pixels;
}

TEST_F(VelmoraResources, BothIconsAreThe16ColourPictureOfTheMap)
{
    const auto Map = PixelsOfTheIconMap();
    ASSERT_EQ(Map.size(), 32u * 32u);
    for (const char *Name : {"ICON_1", "ICON_2"}) {
        SCOPED_TRACE(Name);
        /* One 32 x 32 entry of 16 colours, 4 bits per pixel... */
        const auto Group = Image.Find(win16::RES_TYPE_GROUP_ICON, Name);
        // A 6-byte header with the image count at offset 4, then one 14-byte entry: width, height
        // and colours first, bits per pixel at 6, the image's resource id at 12.
        ASSERT_EQ(Group.size(), 6u + 14u);
        EXPECT_EQ(LittleEndian(Group, 4, 2), 1u);
        EXPECT_EQ(Group[6], 32);
        EXPECT_EQ(Group[7], 32);
        EXPECT_EQ(Group[8], 16);
        EXPECT_EQ(LittleEndian(Group, 6 + 6, 2), 4u);
        /* ...whose image is stored that way too. */
        const auto Bitmap = Image.Find(win16::RES_TYPE_ICON, static_cast<std::uint16_t>(LittleEndian(Group, 6 + 12, 2)));
        ASSERT_GE(Bitmap.size(), 40u);
        EXPECT_EQ(LittleEndian(Bitmap, 4, 4), 32u);
        // An icon's bitmap header counts the colour picture and the transparency mask together, so
        // 32 rows are stored as 64.
        EXPECT_EQ(LittleEndian(Bitmap, 8, 4), 64u);
        EXPECT_EQ(LittleEndian(Bitmap, 14, 2), 4u);

        const auto Icon = win16::LoadIconGroup(Image, Name);
        ASSERT_TRUE(Icon);
        ASSERT_EQ(Icon->Width, 32);
        ASSERT_EQ(Icon->Height, 32);
        // The four corners in a row-by-row array: 0, 31, 992 and 1023. The top byte of a pixel is
        // its alpha.
        for (std::size_t Corner : {0u, 31u, 31u * 32u, 32u * 32u - 1u})
            EXPECT_EQ(Icon->Pixels[Corner] >> 24, 0u) << "corner pixel " << Corner << " is not transparent";
        // This form of mismatch takes no end for the second range, so the sizes must agree first.
        ASSERT_EQ(Icon->Pixels.size(), Map.size());
        const auto [Decoded, Drawn] = std::mismatch(Icon->Pixels.begin(), Icon->Pixels.end(), Map.begin());
        const auto At = Decoded - Icon->Pixels.begin();
        // The message is only evaluated on failure, so the end iterator is never dereferenced.
        // Index 70 reads as pixel (6, 2).
        EXPECT_TRUE(Decoded == Icon->Pixels.end()) << "pixel (" << At % 32 << ", " << At / 32 << ") is " << std::hex
                                                   << *Decoded << ", the map says " << *Drawn;
    }
}

/* The build's version and application id, as --version and the desktop see them. */
TEST_F(VelmoraResources, VersionNamesTheProgramItsVersionAndApplicationId)
{
    const auto Strings = win16::ParseVersionStrings(Image.Find(win16::RES_TYPE_VERSION, 1));
    ASSERT_TRUE(Strings) << "no version resource";
    EXPECT_EQ(Strings->at("InternalName"), "velmora");
    EXPECT_EQ(Strings->at("ProductName"), "Velmora");
    // Both version strings are held to the same macro, so the product and file versions cannot
    // drift apart.
    EXPECT_EQ(Strings->at("ProductVersion"), VELMORA_VERSION);
    EXPECT_EQ(Strings->at("FileVersion"), VELMORA_VERSION);
    EXPECT_EQ(Strings->at("ApplicationId"), VELMORA_APP_ID);
}

} // namespace
